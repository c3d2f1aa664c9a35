#include "QuestionWords.h"

#include "Evaluator.h"
#include "NumberWords.h"

QString QuestionToWords(QString question)
{
    const QString s = RemoveSpaces(question);
    // One pass replaces every symbol by its word (no word holds a symbol, so repeated
    // replacements would give the same). "E" is the power, in either case, and is said so,
    // never left as a letter between the spelled numbers ("twoEthree").
    QString words;
    words.reserve(s.size() * 8);
    for (QChar c : s) {
        switch (c.unicode()) {
        case '*':
            words += QLatin1String(" multiplied by ");
            break;
        case '/':
            words += QLatin1String(" divided by ");
            break;
        case '%':
            words += QLatin1String(" percent ");
            break;
        case '|':
            words += QLatin1String(" over ");
            break;
        case '+':
            words += QLatin1String(" plus ");
            break;
        case '-':
            words += QLatin1String(" minus ");
            break;
        case 'E':
        case 'e':
            words += QLatin1String(" to the power of ");
            break;
        default:
            words += c;
            break;
        }
    }
    return ConvertNumbersToWords(words);
}
