// The sick-leave printout as the doctor runs it from the office's page: a
// back-dated certificate with five payers (ten ZLA documents, so ten ZUS ZLA
// forms) created, numbered and signed through the page, then "Drukuj" and
// the ZUS ZLA form of every document prepared and written to PDF. Prints the
// milliseconds of the printout (the median of the rounds); the goal is under
// two seconds.
#include "BenchReporter.h"
#include "EzlaStanowisko.h"

#include <vector>

namespace {

constexpr int kRounds = 5;

[[maybe_unused]] const int kGoals = qel::bench::RegisterGoal("sick_leave_printout", 2000);

} // namespace

int main(int argc, char** argv)
{
    return UruchomStanowisko(argc, argv, "bench_sick_leave_printout", [](Stanowisko& s) {
        s.Zaloguj();
        s.Przygotuj(0);
        const std::string pdf = test::PrivateTempDir() + "/zwolnienie.pdf";
        std::vector<double> druk;
        for (int i = 0; i < kRounds; ++i)
            druk.push_back(s.DrukujZwolnienie(pdf));
        qel::bench::PrintFigure("sick_leave_printout", Median(druk));
    });
}
