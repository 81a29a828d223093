// The proposal of products from a patient's free events and the settlement
// of a product's events on a database made by the updater's scripts: the
// five sources and the composite lines, the firm, package, doctor and stay
// filters, the products and components an OK writes, settled events left
// out and listed again after a correction, the visit and stay limits, the
// units performing a price, and two workstations proposing one event at
// once.
#include "ZdarzeniaRozliczenia.h"
#include "support/BazaRozliczen.h"

#include "QelOpenData.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>

using namespace qel;
using namespace qel::test;

namespace {

class Propozycja : public BazaRozliczen {
protected:
    // Builds a new proposal on every call and keeps it in propozycja_. The texts read as price and
    // kind / component price, then event type : event key, then the description. The positions in
    // this list are the numbers that Zapisz and InneLinieZdarzenia take.
    std::vector<std::string> Linie(const ArgumentyPropozycji& a)
    {
        propozycja_ = std::make_unique<TPropozycjaProduktow>(*rp_, *system_, "dd.mm.yyyy");
        propozycja_->Wczytaj(a);
        std::vector<std::string> out;
        for (const LiniaPropozycji& l : propozycja_->Linie())
            out.push_back(std::to_string(l.Cena) + l.RodzajCeny + "/" + std::to_string(l.CenaSkladnika) + " " +
                          l.Zdarzenie.Typ + ":" + TekstZdarzenia(l.Zdarzenie) + " " + l.Opis);
        return out;
    }
    // Stay 0 sets no limit by stay. The day, 10 March, is the one on which contracts have to be
    // valid.
    static ArgumentyPropozycji Pacjent(std::int64_t pobyt = 0)
    {
        ArgumentyPropozycji a;
        a.Pacjent = 1;
        a.Pobyt = pobyt;
        a.Data = DzienRozliczen(3, 10);
        return a;
    }
    // Writes lines of the proposal last read, so Linie has to run before it. The transaction
    // undoes the whole write when one of the lines is refused.
    void Zapisz(const std::vector<int>& zaznaczone)
    {
        system_->RunTransaction([&] { propozycja_->Zapisz(zaznaczone); });
    }
    std::unique_ptr<TPropozycjaProduktow> propozycja_;
};

// Ordered by key, which gives the golden rows a fixed order; a null column is printed as "-".
constexpr const char* kProdukty =
    "SELECT KLUCZ, PACJENT, ETAP, CENASPRZEDAZY, POBYT, FIRMA, PAKIET, UMOWA, WERSJA FROM WYKONANIA_PROD_MED "
    "ORDER BY KLUCZ";
constexpr const char* kSkladniki =
    "SELECT S.WYK_PROD_MED, S.TYP, S.SKLADNIK, S.CENASPRZEDAZY, S.POBYT, S.ZAKLAD, S.WIZYTA FROM SKL_WYK_PROD_MED S "
    "ORDER BY S.WYK_PROD_MED, S.TYP, S.SKLADNIK";

} // namespace

TEST_F(Propozycja, EverySourceInItsOrderThenTheCompositeLines)
{
    // The order is procedures, visits, stays, drugs, and then the composites. An event can stand
    // on several lines: 201 fits the prices 101 and 102, while 202 and 203 stand under 103 and
    // once more under composite 105, whose lines keep 103 as the component price.
    EXPECT_EQ(Linie(Pacjent()),
              (std::vector<std::string>{
                  "101R/101 R:201 01.03.2026 Oddział A : A1 Zabieg",
                  "102R/102 R:201 01.03.2026 Oddział A : A1 Zabieg",
                  "103R/103 R:202 05.03.2026 Oddział A : B2 Opatrunek",
                  "103R/103 R:203 06.03.2026 Oddział A : B2 Opatrunek",
                  "107P/107 P:9001 02.03.2026 : Poradnia, Lis Anna",
                  "106O/106 O:500/40/1 01.03.2026 > 11.03.2026 : Oddział A",
                  "104L/104 L:70/500/40/1 01.03.2026 > 11.03.2026 : Oddział A - Lek A ( 30,00 zł )",
                  "104L/104 L:71/500/40/1 01.03.2026 > 11.03.2026 : Oddział A - Lek B ( 12,50 zł )",
                  "105W/103 R:202 Pakiet --> 05.03.2026 Oddział A : B2 Opatrunek",
                  "105W/103 R:203 Pakiet --> 06.03.2026 Oddział A : B2 Opatrunek",
              }));
    // One procedure under two prices: each line names the other.
    EXPECT_EQ(propozycja_->InneLinieZdarzenia(0), std::vector<int>{1});
    EXPECT_EQ(propozycja_->InneLinieZdarzenia(2), std::vector<int>{8});
    EXPECT_EQ(propozycja_->InneLinieZdarzenia(4), std::vector<int>{});
}

TEST_F(Propozycja, AStayShowsItsEventsAndTheLaterOnes)
{
    // Stay 600 drops procedure 201 and the stay and drug lines of 500. The visit remains although
    // its day, 2 March, is before those of the listed procedures: it belongs to stay 700, so the
    // limit goes by the stay and not by the day of the event.
    EXPECT_EQ(Linie(Pacjent(600)),
              (std::vector<std::string>{
                  "103R/103 R:202 05.03.2026 Oddział A : B2 Opatrunek",
                  "103R/103 R:203 06.03.2026 Oddział A : B2 Opatrunek",
                  "107P/107 P:9001 02.03.2026 : Poradnia, Lis Anna",
                  "105W/103 R:202 Pakiet --> 05.03.2026 Oddział A : B2 Opatrunek",
                  "105W/103 R:203 Pakiet --> 06.03.2026 Oddział A : B2 Opatrunek",
              }));
}

TEST_F(Propozycja, FirmAndPackageFilters)
{
    // Price 107 has an empty second text like 101 but is tied to the packages PK2 and PK3, so
    // without a package only 101 is offered. Price 102 is not in the contract at all and
    // disappears.
    Umowa(1, {{101, "", ""}, {103, "PK1", "|PK1|"}, {107, "", "|PK2|PK3|"}});
    ArgumentyPropozycji a = Pacjent();
    a.Firma = 7;
    // Without a package: the prices the contract gives without one.
    EXPECT_EQ(Linie(a), (std::vector<std::string>{"101R/101 R:201 01.03.2026 Oddział A : A1 Zabieg"}));
    // The value joins the package and the firm with a bar. Composite 105 is not named in the
    // contract, yet its lines are offered together with their component price 103.
    a.Pakiet = "PK1|7";
    EXPECT_EQ(Linie(a), (std::vector<std::string>{
                            "103R/103 R:202 05.03.2026 Oddział A : B2 Opatrunek",
                            "103R/103 R:203 06.03.2026 Oddział A : B2 Opatrunek",
                            "105W/103 R:202 Pakiet --> 05.03.2026 Oddział A : B2 Opatrunek",
                            "105W/103 R:203 Pakiet --> 06.03.2026 Oddział A : B2 Opatrunek",
                        }));
    // PK3 is the second entry in |PK2|PK3|, so one price can belong to several packages.
    a.Pakiet = "PK3|7";
    EXPECT_EQ(Linie(a), (std::vector<std::string>{"107P/107 P:9001 02.03.2026 : Poradnia, Lis Anna"}));
    // A contract not yet valid on the day prices nothing.
    Exec("UPDATE UMOWYSTALE SET DATA_POCZ = ?", {Variant::FromDateTime(DzienRozliczen(4, 1))});
    EXPECT_EQ(Linie(a), std::vector<std::string>{});
}

TEST_F(Propozycja, TheDoctorKeepsThePricesWithoutPerformersAndHisOwn)
{
    // Prices 102 and 104 now have person 5 as their performer. Doctor 3 loses 102 but keeps the
    // drugs of 104 and all prices without performers; for doctor 5 the line of 102 returns and
    // makes ten.
    Exec("INSERT INTO OSOBYWYKONUJACE (CENASPRZEDAZY, OSOBA) VALUES (102, 5)");
    Exec("INSERT INTO OSOBYWYKONUJACE (CENASPRZEDAZY, OSOBA) VALUES (104, 5)");
    ArgumentyPropozycji a = Pacjent(500);
    a.Lekarz = 3;
    // Drugs know no doctor.
    EXPECT_EQ(Linie(a), (std::vector<std::string>{
                            "101R/101 R:201 01.03.2026 Oddział A : A1 Zabieg",
                            "103R/103 R:202 05.03.2026 Oddział A : B2 Opatrunek",
                            "103R/103 R:203 06.03.2026 Oddział A : B2 Opatrunek",
                            "107P/107 P:9001 02.03.2026 : Poradnia, Lis Anna",
                            "106O/106 O:500/40/1 01.03.2026 > 11.03.2026 : Oddział A",
                            "104L/104 L:70/500/40/1 01.03.2026 > 11.03.2026 : Oddział A - Lek A ( 30,00 zł )",
                            "104L/104 L:71/500/40/1 01.03.2026 > 11.03.2026 : Oddział A - Lek B ( 12,50 zł )",
                            "105W/103 R:202 Pakiet --> 05.03.2026 Oddział A : B2 Opatrunek",
                            "105W/103 R:203 Pakiet --> 06.03.2026 Oddział A : B2 Opatrunek",
                        }));
    a.Lekarz = 5;
    EXPECT_EQ(Linie(a).size(), 10u);
}

TEST_F(Propozycja, ASettledEventIsLeftOutAndListedAgainAfterACorrection)
{
    // One component of each event type is settled. Procedure 201 is settled under price 101 but
    // disappears under 102 as well, because it is the event that is used up and not the price.
    // Drug 70 goes and drug 71 of the same stay remains. Five of the ten lines are left.
    Produkt(1001, 101, "W");
    Skladnik(1001, "R", 201, 101);
    Skladnik(1001, "O", 1, 106);
    Skladnik(1001, "L", 70, 104);
    Skladnik(1001, "P", 9001, 107, 700, 41, 1);
    EXPECT_EQ(Linie(Pacjent()),
              (std::vector<std::string>{
                  "103R/103 R:202 05.03.2026 Oddział A : B2 Opatrunek",
                  "103R/103 R:203 06.03.2026 Oddział A : B2 Opatrunek",
                  "104L/104 L:71/500/40/1 01.03.2026 > 11.03.2026 : Oddział A - Lek B ( 12,50 zł )",
                  "105W/103 R:202 Pakiet --> 05.03.2026 Oddział A : B2 Opatrunek",
                  "105W/103 R:203 Pakiet --> 06.03.2026 Oddział A : B2 Opatrunek",
              }));
    // The correction copies every component once more.
    Produkty(1001, 500);
    // After this each settled event has two component rows, and yet all ten lines return. The mere
    // existence of a component row therefore does not make an event settled.
    rp_->KorektaWykProdMed(500, DzienRozliczen(3, 12), 0);
    EXPECT_EQ(Linie(Pacjent()).size(), 10u);
}

TEST_F(Propozycja, TickedLinesBecomeProductsDrugsOfOnePriceAndOneCompositeShareOne)
{
    Produkty();
    ArgumentyPropozycji a = Pacjent(500);
    // The result is dropped on purpose; the call fills propozycja_ for the write.
    Linie(a);
    // Zabieg I, both Opatrunek lines of the composite, both drugs.
    Zapisz({0, 6, 7, 8, 9});
    EXPECT_EQ(Wiersze(kProdukty), (std::vector<std::string>{
                                      "1|1|Z|101|500|-|-|-|-",
                                      "2|1|Z|104|500|-|-|-|-",
                                      "3|1|Z|105|500|-|-|-|-",
                                  }));
    // Parts of the composite keep their own price 103 and their own stay 600, although their
    // product 3 is written with price 105 and the requested stay 500.
    EXPECT_EQ(Wiersze(kSkladniki), (std::vector<std::string>{
                                       "1|R|201|101|500|40|1",
                                       "2|L|70|104|500|40|1",
                                       "2|L|71|104|500|40|1",
                                       "3|R|202|103|600|40|1",
                                       "3|R|203|103|600|40|1",
                                   }));
    // Two lines of one procedure price: two products.
    Exec("DELETE FROM SKL_WYK_PROD_MED");
    Exec("DELETE FROM WYKONANIA_PROD_MED");
    Produkty();
    // Without a stay in the arguments the products get none, but each component still carries the
    // stay, unit and visit of its event.
    Linie(Pacjent());
    Zapisz({2, 3, 4, 5});
    // The key only orders these rows and is not selected, so the test does not depend on the
    // numbers that products get after the deletes.
    EXPECT_EQ(Wiersze("SELECT CENASPRZEDAZY, POBYT FROM WYKONANIA_PROD_MED ORDER BY KLUCZ"),
              (std::vector<std::string>{"103|-", "103|-", "107|-", "106|-"}));
    EXPECT_EQ(Wiersze("SELECT TYP, SKLADNIK, POBYT, ZAKLAD, WIZYTA FROM SKL_WYK_PROD_MED ORDER BY WYK_PROD_MED"),
              (std::vector<std::string>{"R|202|600|40|1", "R|203|600|40|1", "P|9001|700|41|1", "O|1|500|40|1"}));
}

TEST_F(Propozycja, AFirmsProductCarriesItsContractAndPackage)
{
    // Both contracts offer price 103 in PK1 and differ in the second text, PK1 against PK9. The
    // product is expected to carry the values of the first.
    Umowa(1, {{103, "PK1", "|PK1|"}});
    Umowa(2, {{103, "PK9", "|PK1|"}});
    Produkty();
    ArgumentyPropozycji a = Pacjent(600);
    a.Firma = 7;
    a.Pakiet = "PK1|7";
    Linie(a);
    Zapisz({0});
    // Read along kProdukty: product 1, patient 1, stage Z, price 103, stay 600, firm 7, package
    // PK1 without its firm part, contract 1 and version 1.
    EXPECT_EQ(Wiersze(kProdukty), std::vector<std::string>{"1|1|Z|103|600|7|PK1|1|1"});
}

TEST_F(Propozycja, TwoWorkstationsProposingOneEventAtOnceWriteOneComponent)
{
    // The order of the members matters: each is built on those above it, and destruction runs from
    // the bottom up, so the proposal goes before its modules and the connection goes last.
    struct Stanowisko {
        std::unique_ptr<Connection> polaczenie;
        std::unique_ptr<TdmSystem> system;
        std::unique_ptr<TdmRozliczaniePacjenta> rp;
        std::unique_ptr<TPropozycjaProduktow> propozycja;
    };
    Stanowisko st[2];
    for (Stanowisko& s : st) {
        s.polaczenie = db_->OpenAnother();
        s.system = std::make_unique<TdmSystem>(*s.polaczenie, [] { return static_cast<Transaction*>(nullptr); });
        s.rp = std::make_unique<TdmRozliczaniePacjenta>(*s.system);
        s.propozycja = std::make_unique<TPropozycjaProduktow>(*s.rp, *s.system, "dd.mm.yyyy");
        // Both proposals are read before either thread starts, so both have seen procedure 201 as
        // free. Reading alone cannot keep them apart; the refusal has to come while writing.
        s.propozycja->Wczytaj(Pacjent());
    }
    // Each takes the procedure under a price of its own.
    std::string bledy[2];
    // Holds each thread until both have arrived, so that the two writes really compete instead of
    // running one after the other.
    std::latch start(2);
    std::vector<std::thread> watki;
    for (int i = 0; i < 2; ++i)
        watki.emplace_back([&, i] {
            start.arrive_and_wait();
            // An exception leaving a thread's function would end the whole program, so it is
            // turned into a text here.
            try {
                st[i].system->RunTransaction([&] { st[i].propozycja->Zapisz({i}); });
            } catch (const std::exception& e) {
                // Each thread writes only its own element, and the array is read after both joins,
                // so no lock is needed.
                bledy[i] = e.what();
            }
        });
    for (auto& w : watki)
        w.join();
    std::vector<std::string> b{bledy[0], bledy[1]};
    // Either workstation may win. Sorting puts the empty text of the winner first and makes the
    // check independent of which one it was.
    std::sort(b.begin(), b.end());
    EXPECT_EQ(b, (std::vector<std::string>{"", kZdarzenieRozliczone}));
    // Counts over all prices, so a second component for 201 under the other price would be found
    // too.
    EXPECT_EQ(Wiersze("SELECT COUNT(*) FROM SKL_WYK_PROD_MED WHERE TYP = 'R' AND SKLADNIK = 201"),
              std::vector<std::string>{"1"});
    // The refused one left no product behind.
    EXPECT_EQ(Wiersze("SELECT COUNT(*) FROM WYKONANIA_PROD_MED"), std::vector<std::string>{"1"});
}

// ---------------------------------------------------------------------------

namespace {

class Rozliczenie : public BazaRozliczen {
protected:
    // Loads the product first, because the settlement works on the current row of rp_, and then
    // replaces rozliczenie_. Later calls of Blad and Zapisz refer to the product given here last.
    // The texts read as price and event type, then key = description.
    std::vector<std::string> Linie(int produkt, int pobyt = 0)
    {
        Produkty(produkt, pobyt);
        rozliczenie_ = std::make_unique<TRozliczenieProduktu>(*rp_, *system_, "dd.mm.yyyy");
        rozliczenie_->Wczytaj();
        std::vector<std::string> out;
        for (const LiniaRozliczenia& l : rozliczenie_->Linie())
            out.push_back(std::to_string(l.Cena) + l.Zdarzenie.Typ + " " + l.Klucz + "=" + l.Opis);
        return out;
    }
    // Turns the refusal of a selection into its message; an empty text means that the selection
    // was accepted.
    std::string Blad(const std::vector<int>& zaznaczone)
    {
        try {
            rozliczenie_->Sprawdz(zaznaczone);
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
    std::unique_ptr<TRozliczenieProduktu> rozliczenie_;
};

} // namespace

TEST_F(Rozliczenie, AVisitPriceTakesOneVisit)
{
    // Adds a second visit on 4 March, so that the price has two candidates to choose from.
    Wizyta(9002, 4);
    Produkt(1001, 107);
    EXPECT_EQ(Linie(1001), (std::vector<std::string>{"107P 9001=02.03.2026 : Poradnia, Lis Anna Maria",
                                                  "107P 9002=04.03.2026 : Poradnia, Lis Anna Maria"}));
    EXPECT_EQ(Blad({0, 1}), kJednaWizyta);
    // An empty selection is refused with the same message, so the rule is exactly one visit and
    // not at most one.
    EXPECT_EQ(Blad({}), kJednaWizyta);
    EXPECT_EQ(Blad({1}), "");
    // Position 1 is visit 9002, so the component below has its key and its visit number 2, and
    // 9001 stays free.
    system_->RunTransaction([&] { rozliczenie_->Zapisz({1}); });
    EXPECT_EQ(Wiersze(kSkladniki), std::vector<std::string>{"1001|P|9002|107|700|41|2"});
    // A settled visit is not listed again.
    EXPECT_EQ(Linie(1001), (std::vector<std::string>{"107P 9001=02.03.2026 : Poradnia, Lis Anna Maria"}));
}

TEST_F(Rozliczenie, AStayPriceTakesOneStayShownWithItsDischargeDay)
{
    // A second ward entry within the same stay 500, from 11 March on. It is an event of its own,
    // with the key 500/40/2, and has no discharge, so its text shows one day only.
    Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ZAKLAD, ROK, NUMER, PRZ_DATA) VALUES (500, 2, 40, 2026, 2, ?)",
         {Variant::FromDateTime(DzienRozliczen(3, 11))});
    Produkt(1001, 106, "Z", 500);
    EXPECT_EQ(Linie(1001), (std::vector<std::string>{"106O 500/40/1=01.03.2026 > 11-03-2026 : Oddział A",
                                                  "106O 500/40/2=11.03.2026 : Oddział A"}));
    // Two ward entries are refused even though both belong to stay 500: each entry counts as one.
    EXPECT_EQ(Blad({0, 1}), kJedenPobyt);
    EXPECT_EQ(Blad({0}), "");
    // A procedure price takes several.
    Produkt(1002, 103);
    // Moves rozliczenie_ on to product 1002, so the checks below no longer concern the stay price.
    // The limit depends on the kind of price: two procedures pass.
    Linie(1002);
    EXPECT_EQ(rozliczenie_->Linie().size(), 2u);
    EXPECT_EQ(Blad({0, 1}), "");
}

TEST_F(Rozliczenie, AProcedurePriceWithoutItsProcedureListsEveryFreeProcedure)
{
    // Price 109 names no procedure, so it is not matched to any and all three free ones are
    // offered under it.
    Produkt(1001, 109);
    EXPECT_EQ(Linie(1001), (std::vector<std::string>{"109R 201=01.03.2026 Oddział A --> A1 Zabieg",
                                                  "109R 202=05.03.2026 Oddział A --> B2 Opatrunek",
                                                  "109R 203=06.03.2026 Oddział A --> B2 Opatrunek"}));
    // From the product's stay on.
    Produkt(1002, 109, "Z", 600);
    // The stay is given both to the product and to its loading. It drops 201, which belongs to the
    // earlier stay 500.
    EXPECT_EQ(Linie(1002, 600), (std::vector<std::string>{"109R 202=05.03.2026 Oddział A --> B2 Opatrunek",
                                                       "109R 203=06.03.2026 Oddział A --> B2 Opatrunek"}));
}

TEST_F(Rozliczenie, ACompositeListsItsPartsUnderTheirPrices)
{
    // Composite 105 already holds price 103. It now gets a procedure directly, with TYP 'R', and
    // another price, 104, with TYP 'I'. The direct procedure is listed under 105 itself, while the
    // parts that come through a price are listed under that price.
    Exec("INSERT INTO SKLADNIKICEN (CENASPRZEDAZY, SKLADNIK, TYP) VALUES (105, 1, 'R')");
    Exec("INSERT INTO SKLADNIKICEN (CENASPRZEDAZY, SKLADNIK, TYP) VALUES (105, 104, 'I')");
    Produkt(1001, 105);
    EXPECT_EQ(Linie(1001),
              (std::vector<std::string>{
                  "105R 201=01.03.2026 Oddział A --> A1 Zabieg",
                  "103R 202=05.03.2026 Oddział A --> B2 Opatrunek",
                  "103R 203=06.03.2026 Oddział A --> B2 Opatrunek",
                  "104L 70/500/40/1=01.03.2026 > 11-03-2026 : Oddział A --> Lek A ( 30,00 zł )",
                  "104L 71/500/40/1=01.03.2026 > 11-03-2026 : Oddział A --> Lek B ( 12,50 zł )",
              }));
    // The positions are procedure 201, procedure 203 and drug 70; the unticked 202 and 71 must not
    // be written. The rows come back with L before R, because kSkladniki sorts by type within a
    // product.
    system_->RunTransaction([&] { rozliczenie_->Zapisz({0, 2, 3}); });
    EXPECT_EQ(Wiersze(kSkladniki), (std::vector<std::string>{"1001|L|70|104|500|40|1", "1001|R|201|105|500|40|1",
                                                             "1001|R|203|103|600|40|1"}));
}

TEST_F(Rozliczenie, PerformingUnitsLimitTheEventsAndNoneMeansAny)
{
    Produkt(1001, 103);
    EXPECT_EQ(Linie(1001).size(), 2u);
    // Both procedures were done in unit 40. As soon as the price has one performing unit, only the
    // listed units count, so unit 41 alone leaves nothing. Adding 40 brings both back: the units
    // are alternatives.
    Exec("INSERT INTO JEDNOSTKIWYKONUJACE (CENASPRZEDAZY, ZAKLAD) VALUES (103, 41)");
    EXPECT_EQ(Linie(1001), std::vector<std::string>{});
    Exec("INSERT INTO JEDNOSTKIWYKONUJACE (CENASPRZEDAZY, ZAKLAD) VALUES (103, 40)");
    EXPECT_EQ(Linie(1001).size(), 2u);
}

TEST_F(Rozliczenie, TheCaptionNamesThePatientAndThePrice)
{
    Produkt(1001, 103);
    // Needed for its effect: it creates the settlement whose caption is read below.
    Linie(1001);
    EXPECT_EQ(rozliczenie_->Tytul(), "Nowak Jan - rozliczanie : " + FieldText(rp_->WykonaniaProdMed, "OpisCeny"));
    // Keeps the check above from passing on an empty price description, which would give equal
    // texts on both sides.
    EXPECT_NE(FieldText(rp_->WykonaniaProdMed, "OpisCeny"), "");
    EXPECT_EQ(rozliczenie_->RodzajCeny(), "R");
}

TEST(TekstyZdarzen, TextsAndBack)
{
    // Each row gives the type, the key text and the expected component, stay, unit and visit. R
    // and P have a bare key. O reads stay/unit/visit and takes the visit number as its component
    // too, so 500/40/3 gives component 3. L puts the drug in front: 70/500/40/1.
    for (const auto& [typ, tekst, skladnik, pobyt, zaklad, wizyta] :
         std::vector<std::tuple<const char*, const char*, int, int, int, int>>{{"R", "201", 201, 0, 0, 0},
                                                                             {"P", "9001", 9001, 0, 0, 0},
                                                                             {"O", "500/40/3", 3, 500, 40, 3},
                                                                             {"L", "70/500/40/1", 70, 500, 40, 1}}) {
        const ZdarzenieRozliczenia z = ZdarzenieZTekstu(tekst, typ);
        const std::vector<std::int64_t> czesci{z.Skladnik, z.Pobyt, z.Zaklad, z.Wizyta};
        EXPECT_EQ(czesci, (std::vector<std::int64_t>{skladnik, pobyt, zaklad, wizyta}))
            << tekst;
        ZdarzenieRozliczenia pelne = z;
        // For R and P the other parts are filled with 9 to prove that they do not leak into the
        // text. O and L are left as they are, because their text is made of those very parts.
        if (std::string(typ) != "O" && std::string(typ) != "L")
            pelne.Pobyt = pelne.Zaklad = pelne.Wizyta = 9;  // a key's text names the key only
        EXPECT_EQ(TekstZdarzenia(pelne), tekst);
    }
    // The package is the part before the bar, and an empty value gives an empty package instead of
    // an error.
    EXPECT_EQ(IdentPakietu("PK1|7"), "PK1");
    EXPECT_EQ(IdentPakietu(""), "");
}
