// Google Benchmark: one password check (PasswordMatches) against a stored key of the count of
// rounds the program writes, and against one of the largest count a stored key may name.

#include "core/SettingsFile.h"

#include <QString>
#include <benchmark/benchmark.h>

namespace {

QString storedWith(int iterations)
{
    // A key of the right form whose rounds are `iterations`: the check derives it whole.
    return QStringLiteral("pbkdf2-sha256$%1$c2FsdHNhbHRzYWx0c2FsdA==$%2")
        .arg(iterations)
        .arg(QString::fromLatin1(QByteArray(32, '\0').toBase64()));
}

void BM_PasswordCheck(benchmark::State &state)
{
    const QString stored = storedWith(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(PasswordMatches(QStringLiteral("open sesame"), stored));
}
BENCHMARK(BM_PasswordCheck)
    ->Arg(kPasswordIterations)
    ->Arg(kMaxPasswordIterations)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

BENCHMARK_MAIN();
