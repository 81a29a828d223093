// The e-ZLA preparation of the sick-leave page, as the doctor runs it in the
// office's window: a back-dated certificate (issue day - 5 to issue day + 2)
// of an insured person with five payers in ZUS, so that every payer's
// sending holds two documents (ten document pairs). "Utwórz", "Numery z ZUS"
// and "Podpisz" run through the window's actions on the demonstration
// database, logged in as the demo doctor with a stored software key, against
// the loopback fake of the ZUS channel. Prints the milliseconds of each step
// (the median of the rounds); the goal is under two seconds for creating and
// numbering together, signing is measured apart.
#include "BenchReporter.h"
#include "EzlaStanowisko.h"

#include <vector>

namespace {

constexpr int kRounds = 5;

[[maybe_unused]] const int kGoals = qel::bench::RegisterGoal("ezla_create_and_number", 2000);

} // namespace

int main(int argc, char** argv)
{
    return UruchomStanowisko(argc, argv, "bench_ezla_prepare", [](Stanowisko& s) {
        const double login = s.Zaloguj();
        std::vector<double> utworz, numery, podpis, razem;
        for (int i = 0; i < kRounds; ++i) {
            const auto r = s.Przygotuj(i);
            utworz.push_back(r.utworz);
            numery.push_back(r.numery);
            podpis.push_back(r.podpis);
            razem.push_back(r.utworz + r.numery);
        }
        qel::bench::RegisterGoal("ezla_login", 2000);
        qel::bench::PrintFigure("ezla_login", login);
        qel::bench::RegisterGoal("ezla_create", 2000);
        qel::bench::PrintFigure("ezla_create", Median(utworz));
        qel::bench::RegisterGoal("ezla_number", 2000);
        qel::bench::PrintFigure("ezla_number", Median(numery));
        qel::bench::PrintFigure("ezla_create_and_number", Median(razem));
        qel::bench::RegisterGoal("ezla_sign", 2000);
        qel::bench::PrintFigure("ezla_sign", Median(podpis));
    });
}
