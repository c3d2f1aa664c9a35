// The rich text reader's lists: the list table, its overrides and an item's own numbering,
// and the number or bullet put in front of an item that writes none.

#include "RtfReaderPrivate.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

namespace RtfReading {

namespace {

QString roman(int n, bool upper)
{
    static const std::array<std::pair<int, const char *>, 13> parts = {{{1000, "m"},
                                                                        {900, "cm"},
                                                                        {500, "d"},
                                                                        {400, "cd"},
                                                                        {100, "c"},
                                                                        {90, "xc"},
                                                                        {50, "l"},
                                                                        {40, "xl"},
                                                                        {10, "x"},
                                                                        {9, "ix"},
                                                                        {5, "v"},
                                                                        {4, "iv"},
                                                                        {1, "i"}}};
    QString out;
    for (const auto &[value, letters] : parts)
        while (n >= value) {
            out += QLatin1String(letters);
            n -= value;
        }
    return upper ? out.toUpper() : out;
}

} // namespace

// One number of a list in the given style. Past the letters and numerals, plain digits.
QString numberText(int n, int nfc)
{
    switch (nfc) {
    case 1:
    case 2:
        if (n >= 1 && n < 4000)
            return roman(n, nfc == 1);
        break;
    case 3:
    case 4:
        if (n >= 1 && n <= 26 * 4)
            return QString((n - 1) / 26 + 1,
                           QChar(char16_t((nfc == 3 ? 'A' : 'a') + (n - 1) % 26)));
        break;
    case 22:
        return n >= 0 && n < 10 ? QStringLiteral("0") + QString::number(n) : QString::number(n);
    case 23:
    case 255:
        return {};
    default:
        break;
    }
    return QString::number(n);
}

// The words of the list table, the list override table and an item's own numbering. True
// when the word was one of them.
bool Reader::listWord(const QByteArray &word, int param)
{
    switch (m_state.dest) {
    case Destination::ListTable:
        if (word == "list") {
            m_state.kind = GroupKind::List;
            m_listBuilding.clear();
            m_listBuildingId = 0;
        } else if (word == "listid") {
            m_listBuildingId = param;
        } else if (word == "listlevel") {
            m_state.kind = GroupKind::ListLevel;
            m_levelBuilding = ListLevel();
        } else if (word == "levelnfc" || word == "levelnfcn") {
            m_levelBuilding.nfc = std::clamp(param, 0, 255);
        } else if (word == "levelstartat") {
            m_levelBuilding.startAt = std::clamp(param, 0, 1 << 20);
        } else if (word == "f") {
            m_levelBuilding.font = param;
        } else if (word == "levelfollow") {
            m_levelBuilding.follow = std::clamp(param, 0, 2);
        } else if (word == "leveltext") {
            m_state.dest = Destination::LevelText;
            m_levelBuilding.text.clear();
        } else if (word == "li") {
            m_levelBuilding.leftIndent = std::clamp(param, -31680, 31680);
            m_levelBuilding.hasIndent = true;
        } else if (word == "fi") {
            m_levelBuilding.firstIndent = std::clamp(param, -31680, 31680);
            m_levelBuilding.hasIndent = true;
        }
        return true;
    case Destination::LevelText:
        if (word == "u") {
            if (m_fallbackLeft > 0) {
                --m_fallbackLeft;
                return true;
            }
            int code = std::clamp(param, -32768, 65535);
            if (code < 0)
                code += 65536;
            text(QChar(char16_t(code)));
            m_fallbackLeft = m_state.unicodeSkip;
        } else if (m_fallbackLeft > 0) {
            --m_fallbackLeft;
        }
        return true;
    case Destination::ListOverrideTable:
        // A level of an override is its own group, the first for the first level and so on:
        // {\lfolevel\listoverridestartat\levelstartat3}. A start given outside one (as some
        // word processors repeat their level's) starts nothing again.
        if (word == "listoverride") {
            m_state.kind = GroupKind::ListOverride;
            m_overrideBuilding = ListOverride();
            m_overrideLs = 0;
            m_overrideLevel = -1;
        } else if (word == "listid") {
            m_overrideBuilding.listId = param;
        } else if (word == "ls") {
            m_overrideLs = param;
        } else if (word == "lfolevel") {
            m_state.kind = GroupKind::OverrideLevel;
            ++m_overrideLevel;
            m_overrideStartAt = false;
            m_overrideStartValue = 1;
        } else if (word == "listoverridestartat") {
            m_overrideStartAt = m_overrideLevel >= 0;
        } else if (word == "levelstartat" && m_overrideLevel >= 0) {
            m_overrideStartValue = std::clamp(param, 0, 1 << 20);
        }
        return true;
    case Destination::PnDefinition: {
        static const QHash<QByteArray, int> styles = {{"pndec", 0},   {"pnucrm", 1},  {"pnlcrm", 2},
                                                      {"pnucltr", 3}, {"pnlcltr", 4}, {"pncard", 0},
                                                      {"pnord", 0},   {"pnordt", 0}};
        if (const auto it = styles.constFind(word); it != styles.constEnd())
            m_pnBuilding.nfc = it.value();
        else if (word == "pnlvlbody")
            m_pnBuilding.level = 0;
        else if (word == "pnlvlblt")
            m_pnBuilding.level = -1;
        else if (word == "pnlvl")
            m_pnBuilding.level = std::clamp(param, 1, 9);
        else if (word == "pnf")
            m_pnBuilding.font = param;
        else if (word == "pnstart")
            m_pnBuilding.start = std::clamp(param, 0, 1 << 20);
        else if (word == "pntxtb")
            m_state.dest = Destination::PnTextBefore;
        else if (word == "pntxta")
            m_state.dest = Destination::PnTextAfter;
        return true;
    }
    case Destination::PnTextBefore:
    case Destination::PnTextAfter:
        if (word == "u") {
            int code = std::clamp(param, -32768, 65535);
            text(unicodeLetter(code < 0 ? code + 65536 : code));
            m_fallbackLeft = m_state.unicodeSkip;
        } else if (m_fallbackLeft > 0) {
            --m_fallbackLeft;
        }
        return true;
    default:
        return false;
    }
}

// A letter of a list's number text in the font the list gives it (a symbol font's letters
// read as that font's), a bullet shown as the bullet the list means.
QChar Reader::numberLetter(QChar c, int font, int level, bool bullet)
{
    const char16_t u = c.unicode();
    if (font >= 0 && u >= 0x20 && (u < 0x100 || (u >= 0xF020 && u <= 0xF0FF))) {
        const CodePage &page = pageOfFont(font);
        if (page.symbol)
            c = QChar(page.letters[u & 0xFF]);
    }
    if (bullet || (c.unicode() >= 0xF000 && c.unicode() <= 0xF0FF))
        c = listBullet(c, level);
    return c;
}

// The levels of the list an override stands for, or null.
const QList<ListLevel> *Reader::levelsOf(int listOverride) const
{
    const auto override = m_overrides.constFind(listOverride);
    if (override == m_overrides.constEnd())
        return nullptr;
    const auto list = m_lists.constFind(override->listId);
    return list == m_lists.constEnd() || list->isEmpty() ? nullptr : &*list;
}

// The number of the paragraph ending now, when it is a list item, counted on; else none.
ListMark Reader::listNumber()
{
    const GroupState &s = m_state;
    if (s.listOverride > 0) {
        const QList<ListLevel> *list = levelsOf(s.listOverride);
        if (!list)
            return {};
        ListOverride &override = m_overrides[s.listOverride];
        const int level = std::min<int>(s.listLevel, list->size() - 1);
        const auto at = size_t(level);
        ListCounters &counters = m_counters[override.listId];
        const ListLevel &def = list->at(level);
        if (override.restartAt[at] >= 0 && !override.restarted[at]) {
            counters.value[at] = override.restartAt[at];
            override.restarted.set(at);
        } else {
            counters.value[at] = counters.started[at] ? counters.value[at] + 1 : def.startAt;
        }
        counters.started[at] = true;
        for (int deeper = level + 1; deeper < 9; ++deeper)
            counters.started[size_t(deeper)] = false;

        QString out;
        const QString &t = def.text;
        const int length = t.isEmpty() ? 0 : std::min<int>(t.at(0).unicode(), t.size() - 1);
        for (int i = 1; i <= length; ++i) {
            const char16_t u = t.at(i).unicode();
            if (u < 9) {
                const int other = std::min<int>(u, list->size() - 1);
                const int n = counters.started[size_t(other)] ? counters.value[size_t(other)]
                                                              : list->at(other).startAt;
                out += numberText(n, list->at(other).nfc);
            } else {
                out += numberLetter(t.at(i), def.font, level, def.nfc == 23);
            }
        }
        if (t.isEmpty())
            out = def.nfc == 23 ? QString(levelBullet(level))
                                : numberText(counters.value[at], def.nfc) + QLatin1Char('.');
        if (out.isEmpty())
            return {{}, def.follow == 2};
        if (def.follow == 1)
            out += QLatin1Char(' ');
        return {out.left(kMaxNumberLength)};
    }
    if (s.pn >= 0 && s.pn < m_pns.size()) {
        const Pn &pn = m_pns.at(s.pn);
        QString out;
        for (const QChar c : pn.before)
            out += numberLetter(c, pn.font, std::max(pn.level - 1, 0), true);
        if (pn.level >= 0) {
            const auto level = size_t(pn.level);
            m_pnValue[level] = m_pnStarted[level] ? m_pnValue[level] + 1 : pn.start;
            m_pnStarted[level] = true;
            if (pn.level > 0)
                for (size_t deeper = level + 1; deeper < m_pnStarted.size(); ++deeper)
                    m_pnStarted[deeper] = false;
            out += numberText(m_pnValue[level], pn.nfc);
        } else if (out.isEmpty()) {
            out = QStringLiteral("\u2022");
        }
        out += pn.after;
        return {out.left(kMaxNumberLength)};
    }
    // A paragraph outside any list: numbering by {\*\pn} begins again after it.
    m_pnStarted.fill(false);
    return {};
}

// The end of a paragraph, a list item's number put in front of it where the file wrote none.
void Reader::endParagraph()
{
    const ListMark mark = listNumber();
    if (!mark.number.isEmpty() && !m_paraNumberWritten) {
        QTextCursor start(paragraphStart());
        QString shown = mark.number;
        if (!m_paraHasListText)
            shown += QLatin1Char('\t');
        start.insertText(shown, formatOf(m_state));
    } else if (mark.showsNothing && !m_paraNumberWritten) {
        // A heading of an outline that shows no number: the blanks written for its number
        // (a tab) would only push its text in.
        dropListText();
    } else if (m_paraNumberWritten) {
        const QTextBlock block = paragraphStart();
        if (m_listTextFrom >= block.position() && m_listTextTo > m_listTextFrom &&
            m_listTextTo < block.position() + block.length()) {
            QTextCursor written(&m_doc);
            written.setPosition(m_listTextFrom);
            // LibreOffice writes a blank before each number, which it does not show.
            while (m_listTextTo > m_listTextFrom &&
                   m_doc.characterAt(m_listTextFrom) == QLatin1Char(' ')) {
                written.deleteChar();
                --m_listTextTo;
            }
            // A number the file writes with no look of its own (LibreOffice's, before each
            // heading of an outline) is drawn as its paragraph is: in the heading's size and
            // weight.
            if (m_listTextPlain && m_listTextTo > m_listTextFrom) {
                written.setPosition(m_listTextTo, QTextCursor::KeepAnchor);
                written.setCharFormat(formatOf(m_state));
            }
        }
    }
    m_paraHasListText = m_paraNumberWritten = false;
    m_listTextPlain = true;
    m_listTextFrom = m_listTextTo = -1;
}

// Takes the blanks the file wrote as this paragraph's number out again.
void Reader::dropListText()
{
    const QTextBlock block = paragraphStart();
    if (m_listTextFrom < block.position() || m_listTextTo <= m_listTextFrom ||
        m_listTextTo >= block.position() + block.length())
        return;
    QTextCursor written(&m_doc);
    written.setPosition(m_listTextFrom);
    written.setPosition(m_listTextTo, QTextCursor::KeepAnchor);
    if (written.selectedText().trimmed().isEmpty())
        written.removeSelectedText();
}

} // namespace RtfReading
