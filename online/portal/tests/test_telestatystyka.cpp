// The portal's monthly summary of the firm against the fake service: the
// request of the month and branch, the rows read by field name into the
// summary's dataset with its amounts shown as the grid shows them, an empty
// month, and the faults that load nothing.
#include "QelErrors.h"
#include "dTeleStatystyka.h"
#include "support/TeleStanowisko.h"

using namespace qel;
using namespace qel::test;

namespace {

// Logs a client in to the fake service, fetches one month's rows, fills a dataset from them and
// compares the displayed fields as one joined string per row. Fetching and filling are separate
// steps: PobierzStatystykePortalu raises the faults itself, so bad data is refused before
// WypelnijStatystykePortalu could touch a dataset. The tests share the fixture's fake service,
// which keeps the calls it received, and its client, which the fault cases drop and log in again.
// The branch list is checked apart, with no service involved.
class TeleStatystyka : public TeleStanowisko {};

// The first row has lower-case names and numbers sent as text, the second upper and mixed case
// names and real numbers, so both spellings and both kinds must be accepted. The second row has no
// opiszakladu or opisosoby; they must come out as empty fields, not as an error.
const FakeJson kWiersze = FakeJson::parse(R"([
  {"osoba":"12","zaklad":"3","dzialanie":"CF_PWT","cena":"150","ilosc":"4","netto":"600","vat":"0",
   "brutto":"600","dlafirmy":"540","stawka_vat":"Z","opiszakladu":"Poradnia kardiologiczna",
   "opisosoby":"Nowak Anna","opisdzialania":"Przedpłata za wizytę","razem":"600","wyplacono":"500",
   "dowyplaty":"40","dlaportalu":"60","rabaty":"0","wfirmie":"0","razemdlaportalu":"60","opis":""},
  {"OSOBA":0,"ZAKLAD":0,"DZIALANIE":"CF_FRM","CENA":1234567.5,"ILOSC":1,"NETTO":1004526.42,"VAT":230041.08,
   "BRUTTO":1234567.5,"DLAFIRMY":987654.0,"STAWKA_VAT":"A","OpisDzialania":"Abonament firmy",
   "RAZEM":1234567.5,"WYPLACONO":0,"DoWyplaty":987654,"DLAPORTALU":246913.5,"Rabaty":12.3,"WFIRMIE":0,
   "RazemDlaPortalu":246913.5,"OPIS":"Grudzień"}
])");

std::vector<std::string> Wiersze(TQelClientDataSet& ds)
{
    std::vector<std::string> out;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        std::string w;
        // The field list fixes the order of the columns, so the expected strings depend on it and
        // not on the order of the JSON keys. The separator is left out only while the text is
        // still empty.
        for (const PoleStatystykiPortalu& p : PolaStatystykiPortalu())
            w += (w.empty() ? "" : "|") + ds.FieldByName(p.nazwa).DisplayText();
        out.push_back(w);
    }
    return out;
}

TEST_F(TeleStatystyka, TheMonthsRowsAreReadByFieldNameIntoTheSummary)
{
    Zalogowany();
    fake_.Statystyka(2026, 11, 5, kWiersze);
    TQelClientDataSet ds;
    ZdefiniujStatystykePortalu(ds);
    WypelnijStatystykePortalu(ds, PobierzStatystykePortalu(*klient_, 2026, 11, 5));
    EXPECT_EQ(fake_.Ostatnie("PobierzDaneStatystyczne"),
              FakeJson({{"sesja", klient_->Sesja}, {"kluczsesji", klient_->KluczSesji}, {"filia", "5"},
                        {"rok", "2026"}, {"miesiac", "11"}}));
    EXPECT_EQ(Wiersze(ds),
              (std::vector<std::string>{
                  "12|3|CF_PWT|150|4|600,00|0,00|600,00|540,00|Z|Poradnia kardiologiczna|Nowak Anna|"
                  "Przedpłata za wizytę|600,00|500,00|40,00|60,00|0,00|0,00|60,00|",
                  "0|0|CF_FRM|1234567.5|1|1 004 526,42|230 041,08|1 234 567,50|987 654,00|A|||Abonament firmy|"
                  "1 234 567,50|0,00|987 654,00|246 913,50|12,30|0,00|246 913,50|Grudzień"}));

    // A month without activity: an empty summary.
    WypelnijStatystykePortalu(ds, PobierzStatystykePortalu(*klient_, 2026, 12, 5));
    // The dataset still held November's two rows, so filling it must replace them rather than
    // append.
    EXPECT_EQ(Wiersze(ds), std::vector<std::string>{});
    EXPECT_TRUE(fake_.Naruszenia().empty()) << FakeJson(fake_.Naruszenia()).dump();
}

TEST_F(TeleStatystyka, AFaultRaisesItsTextAndLoadsNothing)
{
    struct Przypadek {
        const char* nazwa;
        std::function<void()> przygotuj;
        std::string blad;
    };
    const std::vector<Przypadek> przypadki{
        {"refusal", [&] { fake_.Odmowa("PobierzDaneStatystyczne", "Brak uprawnień do statystyki"); },
         "Brak uprawnień do statystyki"},
        {"expired session", [&] { fake_.WygasaZa("0"); }, "Nie zalogowany"},
        {"no action code",
         [&] { fake_.Statystyka(2026, 11, 0, FakeJson::parse(R"([{"osoba":"1","zaklad":"1"}])")); },
         "Brak pola DZIALANIE w danych statystycznych portalu"},
        {"not a number",
         [&] { fake_.Statystyka(2026, 11, 0, FakeJson::parse(R"([{"dzialanie":"CF_CZT","netto":"dużo"}])")); },
         "Błędne pole NETTO danych statystycznych portalu"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        klient_.reset();
        // The expired session case sets the lifetime to 0, so it is put back before each case, and
        // przygotuj runs before the login that opens the session.
        fake_.WygasaZa("600");
        p.przygotuj();
        Zalogowany();
        // Counted after the login, so that the login's own calls stay out of the difference.
        const std::size_t wywolania = fake_.Wywolania().size();
        try {
            PobierzStatystykePortalu(*klient_, 2026, 11, 0);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), p.blad);
        }
        // A session that ran out sends nothing.
        EXPECT_EQ(fake_.Wywolania().size() - wywolania, std::string(p.nazwa) == "expired session" ? 0u : 1u);
    }
}

// The suite needs its own name because googletest does not let TEST and TEST_F share one.
TEST(TeleStatystykaFilie, OnlyActiveBranchesByName)
{
    const std::vector<FiliaPortalu> filie{{3, "Zgierz", "T"}, {1, "Bałuty", "N"}, {2, "Aleksandrów", "T"}};
    EXPECT_EQ(AktywneFilie(filie), (std::vector<FiliaPortalu>{{2, "Aleksandrów", "T"}, {3, "Zgierz", "T"}}));
}

} // namespace
