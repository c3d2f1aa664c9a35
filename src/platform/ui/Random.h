#pragma once

#include <QList>

// The run time's random generator: Rnd gives a number in [0, 1); Randomize reseeds it
// from the clock. Tests feed it a fixed sequence.
class Random
{
public:
    static double Rnd();
    static void Randomize();
    // A whole number from low to high, both included, as Int((high - low + 1) * Rnd + low).
    static int between(int low, int high);

    // Tests: the values Rnd returns next, in order; when they run out Rnd is random again.
    static void script(const QList<double> &values);
    static void reset();
};
