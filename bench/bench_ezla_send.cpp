// The e-ZLA sending of the sick-leave page, as the doctor runs it in the
// office's window: a back-dated certificate with five payers (ten document
// pairs, twenty signed texts) created, numbered and signed, then "Wyślij do
// ZUS" to the loopback fake of the ZUS channel, which verifies every
// signature and answers with a receipt per text; the receipts are stored.
// Prints the milliseconds of each step (the median of the rounds). The send
// signs every text again before it leaves, as the page does; the figure with
// the goal (under one second) is the send beyond that signing, taken as the
// same round's "Podpisz" of the same twenty texts.
#include "BenchReporter.h"
#include "EzlaStanowisko.h"

#include <vector>

namespace {

constexpr int kRounds = 5;

[[maybe_unused]] const int kGoals = qel::bench::RegisterGoal("ezla_send", 1000);

} // namespace

int main(int argc, char** argv)
{
    return UruchomStanowisko(argc, argv, "bench_ezla_send", [](Stanowisko& s) {
        const double login = s.Zaloguj();
        std::vector<double> utworz, numery, podpis, wyslij, pozaPodpisem;
        for (int i = 0; i < kRounds; ++i) {
            const auto r = s.Przygotuj(i);
            utworz.push_back(r.utworz);
            numery.push_back(r.numery);
            podpis.push_back(r.podpis);
            wyslij.push_back(s.Wyslij());
            pozaPodpisem.push_back(wyslij.back() - r.podpis);
        }
        qel::bench::RegisterGoal("ezla_login", 2000);
        qel::bench::PrintFigure("ezla_login", login);
        qel::bench::RegisterGoal("ezla_create", 2000);
        qel::bench::PrintFigure("ezla_create", Median(utworz));
        qel::bench::RegisterGoal("ezla_number", 2000);
        qel::bench::PrintFigure("ezla_number", Median(numery));
        qel::bench::RegisterGoal("ezla_sign", 2000);
        qel::bench::PrintFigure("ezla_sign", Median(podpis));
        qel::bench::RegisterGoal("ezla_send_with_signing", 5000);
        qel::bench::PrintFigure("ezla_send_with_signing", Median(wyslij));
        qel::bench::PrintFigure("ezla_send", Median(pozaPodpisem));
    });
}
