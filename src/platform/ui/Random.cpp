/*
 * Rnd hands out queued test values first, then draws from a generator with a fixed seed, so a run
 * without Randomize repeats the same sequence.
 */
#include "Random.h"

#include <QRandomGenerator>
#include <QTime>
#include <cmath>

namespace {
QList<double> g_script;
QRandomGenerator g_generator(12345u);
} // namespace

double Random::Rnd()
{
    if (!g_script.isEmpty())
        return g_script.takeFirst();
    return g_generator.generateDouble();
}

void Random::Randomize()
{
    // Mixes the time of day with system entropy.
    g_generator.seed(static_cast<quint32>(QTime::currentTime().msecsSinceStartOfDay()) ^
                     QRandomGenerator::system()->generate());
}

int Random::between(int low, int high)
{
    const int v = static_cast<int>(std::floor((high - low + 1) * Rnd() + low));
    // With low 1, high 6 and Rnd 0.5: floor(6 * 0.5 + 1) = 4. The clamp holds a scripted value of
    // 1.0, which would give 7, to 6.
    return std::min(std::max(v, low), high);
}

void Random::script(const QList<double> &values)
{
    g_script = values;
}

void Random::reset()
{
    g_script.clear();
}
