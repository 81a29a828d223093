#pragma once
// The visit context of the clinic on a database made by the updater's
// scripts, with a scripted answerer and a fixed clock: the fixture of the
// visit context's tests (its office object counting the checks before a
// save, the patient look-up, the care cards and the NFZ checks it records).
#include "dLaboratorium.h"
#include "oDaneWizyty.h"
#include "oVovarevared.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "QelSessions.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "SprawdzeniaNFZ.h"
#include "dHistoria.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "support/RegisterDatabaseTest.h"
#include "support/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <tuple>

#include <functional>

#include <memory>
#include <string>
#include <vector>

namespace qel::test::danewizyty {

inline TDateTime Day(int y, int m, int d, int h = 0, int mi = 0) { return EncodeDate(y, m, d) + (h * 60 + mi) / 1440.0; }

inline const TDateTime kNow = Day(2024, 6, 10, 11, 30);

// The office object counting its checks before a save.
class CountingOffice : public TobjPrzychodni {
public:
    using TobjPrzychodni::TobjPrzychodni;
    int checks = 0;

protected:
    void TestyPrzedZapisemDozodoru(bool AAutomat) override
    {
        // Counted before the inherited checks run, so a save they stop by throwing is counted too.
        ++checks;
        TobjPrzychodni::TestyPrzedZapisemDozodoru(AAutomat);
    }
};

inline std::string Lines(std::initializer_list<const char*> lines)
{
    std::string t;
    // The break goes in only once some text is gathered, so an empty first entry leaves no blank
    // line, while an empty one in the middle does.
    for (const char* l : lines)
        t += (t.empty() ? "" : kMessageLineBreak) + std::string(l);
    return t;
}

class Lookup : public WyszukiwaniePacjenta {
public:
    // Not owned. A test sets it before a search that chooses a patient, as Szukaj then calls
    // through it; a failing or cancelled search leaves it alone.
    TdmPacjenci* pacjenci = nullptr;
    std::int64_t choose = 0;   // 0: cancel
    bool fail = false;
    std::vector<std::string> calls;
    bool Szukaj(const std::string& pesel, const std::string& numer, bool rej, const std::string&,
                std::int64_t zaklad) override
    {
        // Recorded before the outcome is decided, so failed and cancelled searches appear as well.
        // PESEL 80010112345 without a number, with rej set and zaklad 10, gives
        // "80010112345||R|10".
        calls.push_back(pesel + "|" + numer + "|" + (rej ? "R" : "-") + "|" + std::to_string(zaklad));
        if (fail)
            throw Error("okno nie działa");
        if (choose == 0)
            return false;
        pacjenci->SetKluczPacjenta(choose);
        return true;
    }
};

class Cards : public KartyPacjenta {
public:
    std::vector<Karta> cards;
    int chosen = -1;
    std::vector<std::string> items;   // "card:wykonanie:typ:unit"
    std::vector<Karta> KartyTypuD(std::int64_t) override { return cards; }
    int WybierzKarte(const std::string& caption, const std::vector<Karta>&) override
    {
        captions.push_back(caption);
        return chosen;
    }
    bool MaWykonanie(std::int64_t karta, std::int64_t w) override
    {
        // The closing colon makes the second number match whole: the item "3:12:D:10" is found for
        // 3 and 12, but not for 3 and 1, whose prefix is "3:1:".
        const std::string prefix = std::to_string(karta) + ":" + std::to_string(w) + ":";
        for (const auto& i : items)
            if (i.rfind(prefix, 0) == 0)
                return true;
        return false;
    }
    void DodajSkladnik(std::int64_t karta, TDateTime, const std::string& typ, std::int64_t unit,
                       std::int64_t w) override
    {
        items.push_back(std::to_string(karta) + ":" + std::to_string(w) + ":" + typ + ":" + std::to_string(unit));
    }
    std::vector<std::string> captions;
};

class Checks : public SprawdzeniaNFZ {
public:
    std::string codes;
    std::string TestNFZWizyty(TQelFields&, TQelFields&) override { return codes; }
};

class VisitContext : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // Key 5 is the person Office sets on the visit, and key 6 the one Order writes to DO_KOGO.
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (5, 'Lis', 'Ewa')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (6, 'Wrona', 'Piotr')");
        Unit(10, "P", "");
        Unit(20, "D", "");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, NUMER, KASACHORYCH) VALUES "
             "(1, 'Kowalski', 'Jan', '80010112345', 'A100', '07')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, NUMER) VALUES (2, 'Nowak', 'Anna', '90020254321', "
             "'A200')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, NUMER) VALUES (3, 'Nowak', 'Ewa', '90020299999', "
             "'B300')");
        variables_.WriteAsString("Domyslne", "KCh", "07");
        variables_.WriteAsString("Wskazniki", "TYPWIZYTYDLANFZ", "1");
        answers_ = std::make_shared<ScriptedInteraction>();
        previous_ = SetUserInteraction(answers_);
    }
    void TearDown() override { SetUserInteraction(previous_); }

    void Unit(std::int64_t key, const char* group, const std::string& settings)
    {
        // Matching on the key lets a test call Unit again for 10 or 20: the row is overwritten,
        // settings included, so lines given earlier must be repeated.
        Exec("UPDATE OR INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, DANE) VALUES (?, ?, ?, ?) MATCHING (KLUCZ)",
             {Variant(key), Variant(std::string("Jednostka ") + group), Variant(std::string(group)),
              Variant("[Domyslne]\r\n" + settings)});
    }

    KontekstWizyty Context()
    {
        KontekstWizyty k;
        k.Variables = &variables_;
        k.Formats = &formats_;
        k.Nfz = &checks_;
        k.Zegar = [] { return kNow; };
        // Read while the context is built, so a test changes group_ before it calls Office.
        k.GrupaUzytkownika = group_;
        k.Log = [this](const std::string& line) { log_.push_back(line); };
        return k;
    }

    // A test names CountingOffice as Object to reach its counter; any Object needs a constructor
    // taking the system and the context.
    template <class Object = TobjPrzychodni>
    std::unique_ptr<Object> Office(std::int64_t unit = 10, TdmSystem* system = nullptr)
    {
        auto o = std::make_unique<Object>(system ? *system : *system_, Context());
        o->SetState("DOZODORLEKARSKI");
        o->SetZaklad(unit);
        o->SetOsoba(5);
        o->FieldByName("DataPrzyjecia").SetValue(Variant::FromDateTime(DateOf(kNow)));
        o->FieldByName("OsobaPrzyjmujaca").SetAsInteger(5);
        o->FieldByName("Dozodor").SetAsInteger(unit);
        auto badanie = std::make_unique<TdmHistoria>(system ? *system : *system_);
        badanie->Historia.QelDataSetCustomState().WriteAsBoolean("STAN", "BADANIE", true);
        o->UstawBadanie(std::move(badanie));
        return o;
    }

    void Stay(std::int64_t key, std::int64_t patient, const char* kind, TDateTime at, std::int64_t unit = 10)
    {
        // ZGL_ROK is 2024 whatever the date passed, so keep the date within 2024 for the two
        // columns to agree.
        Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_DATA, ZGL_ROK, ZGL_ZAKLAD) VALUES (?, ?, ?, ?, 2024, ?)",
             {Variant(key), Variant(patient), Variant(std::string(kind)), Variant::FromDateTime(at), Variant(unit)});
    }
    void Order(std::int64_t key, std::int64_t patient, const char* type, TDateTime at, std::int64_t unit = 10,
               const char* extraCols = "", const char* extraVals = "")
    {
        // The extra names and values are pasted into the statement as they stand, so both must
        // start with a comma and list the same number of entries, text values with their own
        // quotes.
        Exec(std::string("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, NA_KIEDY, DATA, WYK_ZAKLAD, DO_KOGO") +
                 extraCols + ") VALUES (?, ?, ?, 'D', ?, ?, ?, 6" + extraVals + ")",
             {Variant(key), Variant(patient), Variant(std::string(type)), Variant::FromDateTime(at),
              Variant::FromDateTime(at), Variant(unit)});
    }
    std::int64_t Count(const std::string& sql, const std::vector<Variant>& p = {}) { return Value(sql, p).AsInteger(); }

    std::string group_ = "L";
    TQelParamList variables_;
    TQelParamList formats_{"[Display]\r\nDateFormat=dd.mm.yyyy\r\n"};
    Checks checks_;
    std::vector<std::string> log_;
    std::shared_ptr<ScriptedInteraction> answers_;
    std::shared_ptr<UserInteraction> previous_;
};

} // namespace qel::test::danewizyty
