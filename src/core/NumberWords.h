#pragma once

// Numbers and arithmetic text in English words for speech (module math). British
// style: "and " before the last two digits of a hundred and before a final group below one
// hundred; short-scale names up to 120 integer digits. Numbers are handled as digit text
// throughout, so a number may have any length.

#include <QString>

// Every "-" becomes " minus " and every run of digits and points becomes words; other
// characters stay as they are. The caller's variable is replaced by the result, which is also
// returned.
QString ConvertNumbersToWords(QString &text);

// One unsigned number: digits with a decimal point (the contract: at most one). Never
// fails on any text: a further point in the fraction is read as " point " (1.2.3 reads
// "one point two point three"), and any other character is passed through as it is.
QString NumberToWords(QString number);

// The steps of NumberToWords, as the module names them.
// A group of 1 to 3 digits followed by its scale word, or "" for "000".
QString GroupToWords(const QString &group, const QString &scale);
// A number of 1 to 3 digits (the last group).
QString HundredsToWords(const QString &digits);
// The short-scale name for a group that starts digitCount digits from the end of the integer
// part: "thousand" for 4 to 6 ... "octotrigintillion" for 118 to 120, "" beyond (and below 4).
QString ScaleName(qint16 digitCount);
// One word from "zero" to "nineteen", or a tens word ("twenty" ... "ninety"), for the value of
// the text; a text outside that table comes back unchanged.
QString NumberWord(const QString &text);
