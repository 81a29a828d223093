// The check runs of the group eWUŚ wizard on one fixture of the embedded
// database: what each selection lists (a patient booked in two units once
// with both names, a patient answered today left out, a newborn under the
// insurer's PESEL up to 180 days and "Brak Pesel" after), "Brak danych" for
// an empty one, and the answers of the fake NFZ broker on 127.0.0.1 (which
// validates every request against the published schemas) stored in
// PACJENCI and ODPOWIEDZI_EWUS with the remarks of the rows not insured.
#include "GrupowyEwus.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "QelUserInteraction.h"
#include "dPacjenci.h"
#include "dSAOAP_NFZ.h"
#include "dSystem.h"
#include "support/FakeBroker.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;
using namespace qel::test;

namespace {

const TDateTime kDzis = EncodeDate(2026, 12, 28);
constexpr const char* kPeselAdamskiej = "80010112340";
constexpr const char* kPeselBielskiego = "02270803624";
constexpr const char* kPeselCichego = "44051401458";

class GrupowyEwusWybor : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        db_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        system_ = std::make_unique<TdmSystem>(db_->Db(), [] { return nullptr; });
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI) VALUES (12, 'Rejestracja', 'R', 'T')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI) VALUES (10, 'Poradnia A', 'P', 'T')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI) VALUES (11, 'Poradnia B', 'P', 'T')");
        Pacjent(701, "Adamska", "Anna", kPeselAdamskiej, 0, 12000);
        Pacjent(702, "Bielski", "Bartosz", kPeselBielskiego, 0, 9000);
        Pacjent(703, "Cichy", "Cezary", kPeselCichego, 0, 30000);
        Pacjent(704, "Dziecko", "Ola", "", 701, 100);
        Pacjent(705, "Dziecko", "Piotr", "", 701, 181);
        int klucz = 900;
        // Booked for today: Adamska in two units, the others in one; Bielski
        // was answered today; one booking of tomorrow and one of another kind.
        for (const auto& [pacjent, zaklad, typ, dzien] :
             std::vector<std::tuple<int, int, const char*, int>>{{701, 10, "B", 0}, {701, 11, "G", 0},
                                                                 {702, 10, "B", 0}, {703, 11, "A", 0},
                                                                 {704, 10, "B", 0}, {705, 10, "B", 0},
                                                                 {703, 10, "B", 1}, {702, 11, "L", 0}})
            Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, NA_KIEDY, ZLC_ZAKLAD, WYK_ZAKLAD) VALUES (?, ?, ?, ?, 12, ?)",
                 {Variant(++klucz), Variant(pacjent), Variant(std::string(typ)),
                  Variant::FromDateTime(kDzis + dzien + 0.4), Variant(zaklad)});
        Exec("INSERT INTO ODPOWIEDZI_EWUS (PACJENT, DATA_CWU, TEST_CWU) VALUES (702, ?, '11')",
             {Variant::FromDateTime(kDzis + 0.3)});
        // The permanent patients of Poradnia A: Adamska, Cichy ended yesterday.
        Exec("INSERT INTO PACJENCIPORADNI (ZAKLAD, PACJENT, NUMER, REJESTRACJA) VALUES (10, 701, 1, ?)",
             {Variant::FromDateTime(kDzis - 30)});
        Exec("INSERT INTO PACJENCIPORADNI (ZAKLAD, PACJENT, NUMER, REJESTRACJA, KONIEC) VALUES (10, 703, 2, ?, ?)",
             {Variant::FromDateTime(kDzis - 30), Variant::FromDateTime(kDzis - 1)});
    }
    void Pacjent(int klucz, const char* nazwisko, const char* imie, const char* pesel, int ubezpieczyciel, int dni)
    {
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, UBEZPIECZYCIEL, DATAURODZENIA) VALUES (?, ?, ?, ?, ?, "
             "?)",
             {Variant(klucz), Variant(std::string(nazwisko)), Variant(std::string(imie)),
              *pesel ? Variant(std::string(pesel)) : Variant(), ubezpieczyciel ? Variant(ubezpieczyciel) : Variant(),
              Variant::FromDateTime(kDzis - dni)});
    }
    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction tr(db_->Db());
        Statement st(tr, sql);
        st.SetParams(params);
        st.Execute();
        tr.Commit();
    }
    std::vector<std::string> Lista(TdmGrupowyEwus& g)
    {
        std::vector<std::string> w;
        for (g.Wykaz.First(); !g.Wykaz.Eof(); g.Wykaz.Next())
            w.push_back(std::to_string(g.Wykaz.FieldByName("Pacjent").AsInteger()) + "|" +
                        TrimmedText(g.Wykaz, "PESEL") + "|" + TrimmedText(g.Wykaz, "NazwImieBaza") + "|" +
                        TrimmedText(g.Wykaz, "Jednostki") + "|" + TrimmedText(g.Wykaz, "Blad") + "|" +
                        TrimmedText(g.Wykaz, "OpisStatusu"));
        return w;
    }

    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TdmSystem> system_;
};

TEST_F(GrupowyEwusWybor, EachCheckSelectionListsItsPatientsOnce)
{
    struct {
        WarunkiGrupowegoEwus warunki;
        std::vector<std::string> lista;
        std::vector<std::string> uwagi;
    } przypadki[] = {
        {{0, false, 0, 0, 0, kDzis},
         {std::string("701|") + kPeselAdamskiej + "|Adamska Anna|Poradnia A, Poradnia B||",
          std::string("703|") + kPeselCichego + "|Cichy Cezary|Poradnia B||",
          "705||Dziecko Piotr|Poradnia A|?|Brak Pesel",
          std::string("704|") + kPeselAdamskiej + "|Dziecko Ola|Poradnia A||"},
         {"- Dziecko Piotr --> brak Pesel (Poradnia A)"}},
        // Booked by the registration unit 12 in units of installation 0: the same.
        {{0, false, 12, 0, 0, kDzis},
         {std::string("701|") + kPeselAdamskiej + "|Adamska Anna|Poradnia A, Poradnia B||",
          std::string("703|") + kPeselCichego + "|Cichy Cezary|Poradnia B||",
          "705||Dziecko Piotr|Poradnia A|?|Brak Pesel",
          std::string("704|") + kPeselAdamskiej + "|Dziecko Ola|Poradnia A||"},
         {"- Dziecko Piotr --> brak Pesel (Poradnia A)"}},
        {{6, false, 0, 0, 10, kDzis}, {std::string("701|") + kPeselAdamskiej + "|Adamska Anna|Poradnia A||"}, {}},
    };
    for (const auto& p : przypadki) {
        TdmGrupowyEwus g(*system_);
        EXPECT_EQ(g.Wybierz(p.warunki), p.uwagi) << p.warunki.Dzialanie;
        EXPECT_EQ(Lista(g), p.lista) << p.warunki.Dzialanie;
    }
}

TEST_F(GrupowyEwusWybor, AnEmptySelectionEndsWithBrakDanych)
{
    for (const WarunkiGrupowegoEwus& w :
         {WarunkiGrupowegoEwus{0, false, -1, 0, 0, kDzis}, WarunkiGrupowegoEwus{0, true, 0, 0, 0, kDzis},
          WarunkiGrupowegoEwus{6, false, 0, 0, 11, kDzis}, WarunkiGrupowegoEwus{1, false, 0, 0, 0, kDzis + 5}}) {
        TdmGrupowyEwus g(*system_);
        try {
            g.Wybierz(w);
            ADD_FAILURE() << "rows for " << w.Dzialanie;
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "Brak danych");
        }
    }
}

TEST_F(GrupowyEwusWybor, TheAnswersAreStoredWithEachPatient)
{
    FakeBroker fake;
    fake.AddUser("anna", "Sekret#1");
    fake.AnswerEwus(kPeselAdamskiej, FakeBroker::EwusKinds().at("ubezpieczony"));
    auto ui = std::make_shared<ScriptedInteraction>();
    auto dawne = SetUserInteraction(ui);
    TdmGrupowyEwus g(*system_);
    g.Wybierz({0, false, 0, 0, 0, kDzis});
    KontekstEWUS k;
    k.Ustawienia = fake.Settings();
    SprawdzUprawnieniaGrupowoEWUS(k, "anna", "Sekret#1", "07", "", "", "", g.Wykaz, true, false);
    TQelParamList zmienne;
    PatientProgramContext kontekst;
    kontekst.Variables = &zmienne;
    TdmPacjenci pacjenci(*system_, kontekst);
    const TDateTime teraz = kDzis + 0.5;
    std::vector<std::string> uwagi;
    system_->RunTransaction([&] { uwagi = g.ZapiszOdpowiedzi(pacjenci, teraz); });
    SetUserInteraction(dawne);
    EXPECT_EQ(uwagi, (std::vector<std::string>{std::string("- ") + kPeselCichego +
                                               " Cichy Cezary --> brak w wykazie ubezpieczonych (Poradnia B)"}));
    Transaction tr(db_->Db());
    std::vector<std::string> zapisane;
    {
        Statement st(tr, "SELECT o.PACJENT, o.TEST_CWU, p.TEST_CWU, p.DATA_CWU FROM ODPOWIEDZI_EWUS o JOIN PACJENCI p "
                         "ON p.KLUCZ = o.PACJENT WHERE o.DATA_CWU = ? ORDER BY o.PACJENT");
        st.SetParams({Variant::FromDateTime(teraz)});
        ResultSet rs = st.Open();
        while (rs.Next())
            zapisane.push_back(rs.Value(0u).AsString() + "|" + rs.Value(1u).AsString() + "|" +
                               rs.Value(2u).AsString() + "|" + std::to_string(rs.Value(3u).AsDateTime() == teraz));
    }
    tr.Commit();
    EXPECT_EQ(zapisane, (std::vector<std::string>{"701|11|11|1", "703|0|0|1", "704|11|11|1"}));
}

} // namespace
