// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TKVFilter.h"

#include "data/KVUtils.h"

// Turns matching directory files into elements of one name-sorted list. A file that passes the
// pattern test gets an element from the callback or a default one, is linked to it, and is then
// inserted or swapped in. Data is stored here only on default elements.
int TKVFilter::AddFiles(
    TKVDirectory& directory, const QString& patterns, const TCreateElement& createElement, int32_t data)
{
    int added = 0;
    auto& files = directory.GetFiles();
    for (int i = 0; i < files.Count(); ++i) {
        TKVFileElement& file = *files[i];
        if (!MatchPatternList(file.Name(), patterns, true))
            continue;
        std::unique_ptr<TKVFilterElement> element;
        if (createElement) {
            element = createElement(file, data);
        } else {
            element = std::make_unique<TKVFilterElement>(file.Name());
            element->Data = data;
        }
        if (!element)
            continue;
        element->File = &file;
        const int pos = m_list.InsertPos(element->Name());
        // Relies on InsertPos landing after equal names, so a match sits at pos - 1.
        if (pos > 0 && CompareElementNames(m_list[pos - 1]->Name(), element->Name()) == 0)
            m_list.Replace(pos - 1, std::move(element));
        else
            m_list.Add(std::move(element));
        ++added;
    }
    return added;
}
