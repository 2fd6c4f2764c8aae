// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The files of one directory whose names match a list of wildcard patterns,
// kept as a sorted, named set. The elements point at the directory's files,
// so a filter must not outlive the directory it was filled from.

#include "data/TKVDirectory.h"

#include <functional>

class TKVFilterElement : public TKVBaseElement {
public:
    explicit TKVFilterElement(QString name = {})
        : TKVBaseElement(std::move(name))
    {
    }
    // The file this element was made from (not owned).
    TKVFileElement* File = nullptr;
};

class TKVFilter {
public:
    // Makes the element for a file, or nullptr to leave the file out.
    using TCreateElement = std::function<std::unique_ptr<TKVFilterElement>(TKVFileElement& file, int32_t data)>;

    int Count() const { return m_list.Count(); }
    TKVFilterElement* GetElement(int index) const { return m_list[index]; }
    const TKVElementList<TKVFilterElement>& GetElements() const { return m_list; }
    TKVFilterElement* FindElement(const QString& name) const { return m_list.Find(name); }
    void Clear() { m_list = {}; }

    // Adds an element for every file of Directory (not its sub-directories)
    // matching Patterns ("|"-separated wildcards, letter case ignored; empty
    // matches all). An element whose name the filter already holds replaces the
    // last such element. Returns the number of elements added or replaced.
    int AddFiles(
        TKVDirectory& directory, const QString& patterns, const TCreateElement& createElement = {}, int32_t data = 0);

private:
    TKVElementList<TKVFilterElement> m_list;
};
