#include "data/TKVFilter.h"

namespace {

// FIXME: use the shared MatchPatternList of the path utilities once they are in.
bool MatchWildcard(const QString& name, const QString& pattern)
{
    if (name.isEmpty())
        return pattern.isEmpty();
    if (pattern.isEmpty() || pattern == QLatin1String("*") || pattern == QLatin1String("*.*") || pattern == QLatin1String("*.*.*"))
        return true;
    qsizetype i = 0, j = 0, star = -1, resume = 0;
    while (i < name.size()) {
        if (j < pattern.size() && (pattern[j] == QLatin1Char('?') || pattern[j] == name[i])) {
            ++i;
            ++j;
        } else if (j < pattern.size() && pattern[j] == QLatin1Char('*')) {
            star = j++;
            resume = i;
        } else if (star >= 0) {
            j = star + 1;
            i = ++resume;
        } else {
            return false;
        }
    }
    while (j < pattern.size() && pattern[j] == QLatin1Char('*'))
        ++j;
    return j == pattern.size();
}

bool MatchPatternList(const QString& name, const QString& patterns, bool ignoreCase)
{
    if (patterns.isEmpty())
        return true;
    const QString n = ignoreCase ? name.toLower() : name;
    const QString p = ignoreCase ? patterns.toLower() : patterns;
    for (const QString& word : p.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        qsizetype first = 0, last = word.size();
        while (first < last && word[first].unicode() <= 32)
            ++first;
        while (last > first && word[last - 1].unicode() <= 32)
            --last;
        if (MatchWildcard(n, word.mid(first, last - first)))
            return true;
    }
    return false;
}

}
int TKVFilter::AddFiles(TKVDirectory& directory, const QString& patterns, const TCreateElement& createElement,
                        int32_t data)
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
        if (pos > 0 && CompareElementNames(m_list[pos - 1]->Name(), element->Name()) == 0)
            m_list.Replace(pos - 1, std::move(element));
        else
            m_list.Add(std::move(element));
        ++added;
    }
    return added;
}
