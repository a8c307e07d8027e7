#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include "platform/locale/numeric_locale.h"
#include "platform/settings/settings.h"

// Settings are read on every window's start; this keeps an eye on what one read costs.
static void BM_ReadSetting(benchmark::State& state) {
    QTemporaryDir dir;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    settings::WriteSetting("Settings", "tochOkrugl", 3);
    for (auto _ : state) {
        benchmark::DoNotOptimize(settings::ReadSettingInt("settings", "TOCHOKRUGL", 0));
    }
}
BENCHMARK(BM_ReadSetting);

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    numeric_locale::KeepCNumbers();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
