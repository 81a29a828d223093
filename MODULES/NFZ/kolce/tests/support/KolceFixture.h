/*
 * Gives each test its own database, fake broker and data modules, joined by the settings and
 * variables the fixture owns. SetUp starts the broker before writing its address into the
 * settings, builds the two data modules, and then inserts the rows that orders refer to. A test
 * stores a patient or an order with the helpers and asks Module() for an exchange module wired to
 * the same objects. CurrentPatient and CurrentOrder also open what they store, while StorePatient
 * and StoreOrder write only the rows.
 */
#pragma once
// The ground of the waiting-list exchange tests: a main database made by the
// updater's scripts, the patients and orders modules over it, the fake NFZ
// broker on 127.0.0.1 (HTTPS, CA made at run time) named by the settings,
// the user's NFZ account, and a scripted user who records what was shown.
#include "QelDateTime.h"
#include "QelParamList.h"
#include "QelUserInteraction.h"
#include "dAP_KOLCE.h"
#include "dPacjenci.h"
#include "dZlecenia.h"
#include "support/FakeBroker.h"
#include "support/RegisterDatabaseTest.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qel::test {

class KolceTest : public RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base comes first: the modules, Exec and the inserts below all need the database it
        // prepares.
        RegisterDatabaseTest::SetUp();
        interaction_ = std::make_shared<ScriptedInteraction>();
        // The call hands back the interaction that was active, which TearDown puts in place again
        // so that the next test does not see this one.
        previous_ = SetUserInteraction(interaction_);
        fake_ = std::make_unique<FakeBroker>();
        fake_->AddUser(konto_.usr, konto_.psw);
        // The address and the CA file are known only once the fake broker exists, so these
        // settings follow its creation.
        ini_.WriteAsString("BROKER_NFZ", "KolceHost", fake_->Base());
        ini_.WriteAsString("BROKER_NFZ", "CaFile", fake_->CaFile());
        PatientProgramContext pacjenci;
        // The context holds a pointer to variables_, so the values written further down go into
        // the same object.
        pacjenci.Variables = &variables_;
        pacjenci_ = std::make_unique<TdmPacjenci>(*system_, pacjenci);
        zlecenia_ = std::make_unique<TdmZlecenia>(*system_);
        // The provider, its units and one NFZ installation.
        variables_.WriteAsString("Firma", "Klucz", "1");
        variables_.WriteAsString("domyslne", "KCh", "07");
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, KOD_SWIADCZ) VALUES (1, 'Przychodnia', '123456789')");
        Exec("INSERT INTO INSTALACJE_NFZ (KLUCZ, ODDZIAL, KOD_SWIADCZ) VALUES (7, '07', '070000001')");
        // This provider code contains an ampersand and a less-than sign, which XML text must
        // escape, so a message built for unit 3 exercises that.
        Exec("INSERT INTO INSTALACJE_NFZ (KLUCZ, ODDZIAL, KOD_SWIADCZ) VALUES (5, '05', '05&<01')");
        // The four units cover the cases: unit 1 has a branch code and no installation, units 2
        // and 3 point to installations 7 and 5, and unit 4 has neither.
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, KOD_ODDZ_NFZ) VALUES (1, 'Poradnia kardiologiczna', '1100')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, KOD_ODDZ_NFZ, INSTALACJA_NFZ) VALUES (2, 'Poradnia 07', '1101', 7)");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, KOD_ODDZ_NFZ, INSTALACJA_NFZ) VALUES (3, 'Poradnia 05', '1102', 5)");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA) VALUES (4, 'Poradnia bez kodu')");
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, KODBADANIANFZ) VALUES (1, 'Porada', '89.00')");
        // Procedure 2 leaves the NFZ code null, for cases where the code is missing.
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA) VALUES (2, 'Bez kodu')");
    }
    void TearDown() override
    {
        // Both modules work on *system_, so they are destroyed here, in reverse order of creation,
        // before the fixture itself goes. A module from Module() holds raw pointers to them and
        // must be gone by now.
        zlecenia_.reset();
        pacjenci_.reset();
        SetUserInteraction(previous_);
    }

    // The caller owns the result, but it points into the fixture and must not outlive it. The
    // account is read through a callback at the time of use, so a test may change konto_ after the
    // module is made.
    std::unique_ptr<TdmAP_KOLCE> Module()
    {
        KolceProgramContext c;
        c.Ini = &ini_;
        c.Variables = &variables_;
        c.KontoNFZ = [this] { return konto_; };
        auto m = std::make_unique<TdmAP_KOLCE>(*system_, c);
        m->dmPacjenci = pacjenci_.get();
        m->dmZlecenia = zlecenia_.get();
        return m;
    }

    // Empty platnik, oddzial, przypadek, karta and etap and a zero procedura are stored as null by
    // StoreOrder.
    struct Order {
        std::string typ = "B";
        std::int64_t wykZaklad = 1;
        std::int64_t zlcZaklad = 1;
        std::string platnik = "N";
        std::string oddzial = "07";
        std::int64_t procedura = 1;
        std::string przypadek = "S";
        std::string karta;
        std::string etap;
        // Further columns of the order, by name.
        std::vector<std::pair<std::string, Variant>> inne;
    };
    // Stores the order of patient 1 and makes it the current one.
    void CurrentOrder(const Order& o)
    {
        // The key is fixed at 10 and the old row is deleted first, so a test can call this
        // repeatedly with different orders.
        Exec("DELETE FROM ZLECENIA WHERE KLUCZ = 10");
        StoreOrder(10, o);
        zlecenia_->ZleceniaWyczysc();
        zlecenia_->ZleceniaOtworz(10);
    }

    // An order entered on 10 May 2022 at 14:30 for that day, stable, number 7
    // on the list, diagnosis I10, the columns given on top.
    static Order Zlecenie(std::vector<std::pair<std::string, Variant>> inne = {})
    {
        Order o;
        o.przypadek = "1";
        o.inne = {{"DATA", Variant::FromDateTime(EncodeDate(2022, 5, 10) + EncodeTime(14, 30, 5, 0))},
                  {"NA_KIEDY", Variant::FromDateTime(EncodeDate(2022, 5, 10))},
                  {"NR_KOLEJKI", Variant(7)},
                  {"CHOROBA", Variant("I10")},
                  {"OPEROWANA_STRONA", Variant("L")},
                  {"ID_KOLCE", Variant("K-100")},
                  {"ID_DILO", Variant("D-200")},
                  {"WYK_DATA", Variant::FromDateTime(EncodeDate(2022, 6, 1))}};
        for (auto& [column, value] : inne) {
            // PRZYPADEK is one of the fixed columns of StoreOrder; left in inne it would be named
            // twice in the INSERT.
            if (column == "PRZYPADEK") {
                o.przypadek = value.AsString();
                continue;
            }
            // A column already present gets the new value in place, and a new one is appended, so
            // each column appears once. For example, ID_KOLCE given as a null Variant replaces
            // "K-100".
            bool replaced = false;
            for (auto& [c, v] : o.inne)
                if (c == column) {
                    v = value;
                    replaced = true;
                }
            if (!replaced)
                o.inne.emplace_back(column, value);
        }
        return o;
    }

    // Inserts without deleting, so the key must be free. Column names, marks and values grow
    // together: eleven fixed ones plus one for each entry of inne, so two extra columns give
    // thirteen of each. Names are joined into the SQL text, values are bound.
    void StoreOrder(std::int64_t klucz, const Order& o, std::int64_t pacjent = 1)
    {
        auto text = [](const std::string& v) { return v.empty() ? Variant() : Variant(v); };
        std::string columns = "KLUCZ, TYP, PACJENT, WYK_ZAKLAD, ZLC_ZAKLAD, DOK_UBEZP_TYP_INSTYTUCJI, "
                              "DOK_UBEZP_ODDZIAL_NFZ, PROCEDURA, PRZYPADEK, ONKOLOGIA_KARTA, ONKOLOGIA_ETAP";
        std::string marks = "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?";
        std::vector<Variant> values{Variant(klucz),      Variant(o.typ),       Variant(pacjent),
                                    Variant(o.wykZaklad), Variant(o.zlcZaklad), text(o.platnik),
                                    text(o.oddzial),      o.procedura ? Variant(o.procedura) : Variant(),
                                    text(o.przypadek),    text(o.karta),        text(o.etap)};
        for (const auto& [column, value] : o.inne) {
            columns += ", " + column;
            marks += ", ?";
            values.push_back(value);
        }
        Exec("INSERT INTO ZLECENIA (" + columns + ") VALUES (" + marks + ")", values);
    }

    // The defaults make a complete patient with a home address. Empty texts and a zero
    // ubezpieczyciel become null when stored.
    struct Patient {
        std::int64_t klucz = 1;
        std::string pesel = "80010112340";
        std::string typDowodu, dowod;
        std::int64_t ubezpieczyciel = 0;
        std::string imie = "Anna", drugieImie, nazwisko = "Nowak";
        std::string panstwo;
        std::string adrKod = "90-001", adrMiejscowosc = "Łódź", adrUlica = "Piotrkowska", adrDom = "10",
                    adrLokal = "2", adrTeryt = "1061011";
        std::string mszKod, mszMiejscowosc, mszUlica, mszDom, mszLokal, mszTeryt;
        std::string telefon;
    };
    // Stores the patient and opens it as the current one.
    void CurrentPatient(const Patient& p)
    {
        StorePatient(p);
        pacjenci_->PacjenciWyczysc();
        pacjenci_->PacjenciOtworz(p.klucz);
    }
    void StorePatient(const Patient& p)
    {
        auto text = [](const std::string& v) { return v.empty() ? Variant() : Variant(v); };
        // Removing the row first lets a test store the same key again with other details. The
        // bound values below must keep the order of the column list.
        Exec("DELETE FROM PACJENCI WHERE KLUCZ = ?", {Variant(p.klucz)});
        Exec("INSERT INTO PACJENCI (KLUCZ, PESEL, TYPDOWODU, DOWOD, UBEZPIECZYCIEL, IMIE, DRUGIEIMIE, NAZWISKO, "
             "ADRPANSTWO, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRULICA, ADRDOM, ADRLOKAL, ADRKODTERYT, MSZKODPOCZTOWY, "
             "MSZMIEJSCOWOSC, MSZULICA, MSZDOM, MSZLOKAL, MSZKODTERYT, ADRTELEFON) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {Variant(p.klucz), text(p.pesel), text(p.typDowodu), text(p.dowod),
              p.ubezpieczyciel ? Variant(p.ubezpieczyciel) : Variant(), text(p.imie), text(p.drugieImie),
              text(p.nazwisko), text(p.panstwo), text(p.adrKod), text(p.adrMiejscowosc), text(p.adrUlica),
              text(p.adrDom), text(p.adrLokal), text(p.adrTeryt), text(p.mszKod), text(p.mszMiejscowosc),
              text(p.mszUlica), text(p.mszDom), text(p.mszLokal), text(p.mszTeryt), text(p.telefon)});
    }
    // Reads from the database and not from the open dataset; null comes back as "<null>", so it
    // can be told from an empty text.
    std::string Stored(const char* column, std::int64_t klucz = 1)
    {
        const Variant v = Value(std::string("SELECT ") + column + " FROM PACJENCI WHERE KLUCZ = ?", {Variant(klucz)});
        return v.IsNull() ? "<null>" : v.AsString();
    }

    std::shared_ptr<ScriptedInteraction> interaction_;
    std::shared_ptr<UserInteraction> previous_;
    std::unique_ptr<FakeBroker> fake_;
    TQelParamList ini_;
    TQelParamList variables_;
    // SetUp registers this name and password with the fake broker. The password has characters
    // that XML must escape and a letter outside ASCII.
    TQelServiceLogin konto_{"jan", "tajne&<hasło", "", 0, true, true};
    std::unique_ptr<TdmPacjenci> pacjenci_;
    std::unique_ptr<TdmZlecenia> zlecenia_;
};

} // namespace qel::test
