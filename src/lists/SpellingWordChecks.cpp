/*
 * Field checks, a case rule, blank trimming, line flattening and the two leave-screen questions
 * that the list screens share. fieldMessages gathers every complaint about one add or save into a
 * single string, which the caller shows in one box. caseRule, trimBlanks and oneLine are plain
 * string functions with no state. The two leave functions ask through the shared Dialogs instance
 * and call back into the screen to test what is pending and to save it, so the screen's own state
 * decides the outcome.
 */
#include "SpellingWordChecks.h"

#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"

#include <utility>

QString SpellingWordChecks::fieldMessages(const QString &spelling, const QString &pronunciation,
                                          const QString &sentence,
                                          const QString &emptySpellingMessage)
{
    const QChar underscore(QLatin1Char('_'));
    QString text;
    // The underscore test on the spelling runs only when it is not empty. For example, an empty
    // spelling with the pronunciation "a_b" gives the caller's empty-spelling message followed by
    // the pronunciation message.
    if (spelling.isEmpty())
        text += emptySpellingMessage;
    else if (spelling.contains(underscore))
        text += QStringLiteral("The spelling for the word cannot contain an underscore. ");
    if (pronunciation.contains(underscore))
        text += QStringLiteral("The pronunciation for the word cannot contain an underscore. ");
    if (sentence.contains(underscore))
        text += QStringLiteral("The sentence cannot contain an underscore. ");

    // The list file is 8-bit text: a character it cannot hold is refused, never replaced, and
    // so is a pasted control character, which would make the list unreadable as text.
    const std::pair<const char *, const QString *> boxes[] = {
        {"spelling for the word", &spelling},
        {"pronunciation for the word", &pronunciation},
        {"sentence", &sentence}};
    // The loop stops at the first box holding a character the file cannot take. A bad spelling
    // therefore hides a bad sentence until the spelling is corrected.
    for (const auto &[name, box] : boxes) {
        if (const QString why = TextFile::refusedCharacter(QLatin1String(name), *box);
            !why.isEmpty()) {
            text += why + QLatin1Char(' ');
            break;
        }
    }
    return text;
}

QString SpellingWordChecks::caseRule(const QString &spelling)
{
    if (spelling.isEmpty())
        return spelling;
    // Only ASCII A-Z count as capitals, so "Éclair" does not begin with one and is lower-cased
    // whole.
    auto isCapital = [](QChar c) { return c.unicode() >= 'A' && c.unicode() <= 'Z'; };
    if (!isCapital(spelling.at(0)))
        return spelling.toLower();
    // afterBlank is true only for the character right after a blank. "New York" keeps its case,
    // because Y follows a blank. "McDonald" meets D with afterBlank false and becomes "mcdonald",
    // and "NY" becomes "ny".
    bool afterBlank = false;
    for (qsizetype i = 1; i < spelling.size(); ++i) {
        const QChar c = spelling.at(i);
        if (c == QLatin1Char(' '))
            afterBlank = true;
        else if (isCapital(c) && !afterBlank)
            return spelling.toLower();
        else
            afterBlank = false;
    }
    return spelling;
}

QString SpellingWordChecks::trimBlanks(QString text)
{
    // Only U+0020 is removed; tabs and other white space stay.
    while (text.startsWith(QLatin1Char(' ')))
        text.remove(0, 1);
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

QString SpellingWordChecks::oneLine(const QString &sentence)
{
    QString out = sentence;
    // CR LF pairs are replaced first so each pair becomes one blank: "a\r\nb" gives "a b", not "a
    // b".
    out.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // The Unicode paragraph and line separators count as line breaks too.
    out.replace(QChar(0x2029), QLatin1Char(' '));
    out.replace(QChar(0x2028), QLatin1Char(' '));
    return out;
}

bool SpellingWordChecks::mayLeaveCreator(bool dirty, const std::function<bool()> &save)
{
    if (!dirty)
        return true;
    switch (Dialogs::instance().MsgBox(QStringLiteral("Save list?"), vbYesNoCancel)) {
    case vbYes:
        return save();
    case vbNo:
        return true;
    // Cancel, or any answer other than Yes or No, keeps the screen.
    default:
        return false;
    }
}

bool SpellingWordChecks::mayLeaveEditor(const std::function<bool()> &editPending,
                                        const std::function<bool()> &saveEdit,
                                        const std::function<bool()> &addPending,
                                        const std::function<bool()> &add)
{
    if (!editPending() && !addPending())
        return true;
    switch (Dialogs::instance().MsgBox(QStringLiteral("Save Changes?"), vbYesNoCancel)) {
    case vbYes: {
        // Both predicates are asked again rather than reused from the first test. The add is tried
        // even when the edit's save returned false, and the screen may go only if neither
        // attempted save failed.
        const bool edited = editPending() ? saveEdit() : true;
        // The add area is looked at again: the edit's save may have changed the boxes.
        const bool added = addPending() ? add() : true;
        return edited && added;
    }
    case vbNo:
        return true;
    default:
        return false;
    }
}
