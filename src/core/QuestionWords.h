#pragma once

// A question written with symbols, in the words the characters speak and the math quiz file
// stores after its "@".

#include <QString>

// Blanks removed (as RemoveSpaces), each symbol replaced by its words (* multiplied by,
// / divided by, % percent, | over, + plus, - minus, E or e to the power of), then every number
// spelled (ConvertNumbersToWords). The blanks the words bring stay, doubled ones included:
// 5*-3 gives "five multiplied by  minus three". Brackets stay as they are.
QString QuestionToWords(QString question);
