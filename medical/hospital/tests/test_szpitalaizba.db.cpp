// The admission room on the hospital visit object, on a database made by the
// updater's scripts with a scripted question responder: the stay a patient is
// in when the room opens them, the waiting admission orders and the
// insurance basis of a new stay row.
#include "oSzpitala.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFields.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dHistoria.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dRuchSzpitalny.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "support/CzasTestow.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;
using qel::test::At;

namespace {

// The admission room 40 on 2 March 2026; another room is 41.
class IzbaPrzyjec : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, PLEC) VALUES (1, 'Kowalski', 'Jan', '80010112357', "
             "'M')");
        // The one ward with a name; the order list is later expected to show it.
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (42, 'Oddział wewnętrzny', 'O')");
        KontekstWizyty k;
        k.Variables = &variables_;
        // All tests of this class take 2 March 2026, 10:00 as now, so "today", "yesterday" and
        // "tomorrow" in the rows are counted from that day.
        k.Zegar = [] { return At(2026, 3, 2, 10); };
        obj_ = std::make_unique<TobjSzpitala>(*system_, k);
        obj_->SetState("IZBAPRZYJEC");
        obj_->FieldByName("IzbaPrzyjec").SetAsInteger(40);
        obj_->FDataPobytu = At(2026, 3, 2, 10);
    }
    // The responder is global and has to be taken away, or the next test would get this one's
    // answers. The object is destroyed before the base class tears down, because it was built on
    // the system_ that class provides.
    void TearDown() override
    {
        SetUserInteraction(nullptr);
        obj_.reset();
        RegisterDatabaseTest::TearDown();
    }

    TQelParamList variables_;
    std::unique_ptr<TobjSzpitala> obj_;
};

TEST_F(IzbaPrzyjec, TheStayThePatientIsIn)
{
    // The questions are compared letter by letter, including the line break written as "\n\r".
    const std::string dzisWypisany = "Pacjent został dzisiaj wypisany ze szpitala\n\rCzy kontynuować pracę ?";
    const std::string pobrac = "Czy pobrać dane zakończonego pobytu ?";
    auto dzisPrzyjmowany = [](const char* co) {
        return std::string("Pacjent był już dzisiaj przyjmowany\n\r") + co + "\n\r\n\rCzy pobrać dane wizyty ?";
    };
    struct Przypadek {
        const char* nazwa;
        const char* rodzaj;
        int zaklad;
        TDateTime zgloszenie;
        const char* stan;   // the hospital record's state, null: no record
        TDateTime wypis;
        // Answers are used up in the order of the questions, so {true, false} means going on but
        // not taking the old stay's data.
        std::vector<bool> odpowiedzi;
        // The stay 800, 0, or the refusal; "" and silent: stopped silently.
        std::string wynik;
        // An empty list is a claim as well: nothing may be asked in that row.
        std::vector<std::string> pytania;
    };
    const std::vector<Przypadek> przypadki = {
        {"S discharged yesterday: not in hospital", "S", 40, At(2026, 2, 20, 8), "Z", At(2026, 3, 1, 12), {}, "0", {}},
        {"S discharged tomorrow: in hospital", "S", 40, At(2026, 2, 20, 8), "Z", At(2026, 3, 3, 12), {}, "800", {}},
        {"S on the ward", "S", 40, At(2026, 2, 20, 8), "O", 0, {}, "800", {}},
        {"S on the ward from another room", "S", 41, At(2026, 2, 20, 8), "O", 0, {},
         "Pacjent leży w szpitalu (przyjęcie z innej izby)", {}},
        {"S without a record", "S", 40, At(2026, 2, 20, 8), nullptr, 0, {}, "0", {}},
        {"undecided I of last month here: reopened", "I", 40, At(2026, 2, 5, 9), nullptr, 0, {}, "800", {}},
        {"undecided I at another room", "I", 41, At(2026, 2, 5, 9), nullptr, 0, {},
         "Pacjent jest przyjmowany w innej izbie przyjęć", {}},
        {"D registered today, taken", "D", 40, At(2026, 3, 2, 8), nullptr, 0, {true}, "800",
         {dzisPrzyjmowany("Udzielono mu porady")}},
        {"O registered today, not taken", "O", 40, At(2026, 3, 2, 8), nullptr, 0, {false}, "0",
         {dzisPrzyjmowany("Zapisano go na listę oczekujących")}},
        {"D registered yesterday", "D", 40, At(2026, 3, 1, 8), nullptr, 0, {}, "0", {}},
        {"S discharged today, its data taken", "S", 40, At(2026, 2, 20, 8), "Z", At(2026, 3, 2, 7), {true, true},
         "800", {dzisWypisany, pobrac}},
        {"S discharged today, a new stay", "S", 40, At(2026, 2, 20, 8), "Z", At(2026, 3, 2, 7), {true, false}, "0",
         {dzisWypisany, pobrac}},
        {"S discharged today, not going on", "S", 40, At(2026, 2, 20, 8), "Z", At(2026, 3, 2, 7), {false}, "",
         {dzisWypisany}},
        {"a stay registered tomorrow is not read", "I", 41, At(2026, 3, 3, 8), nullptr, 0, {}, "0", {}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // The records go before the stays they belong to, and both are cleared because stay 800 is
        // inserted again under the same key for the next row.
        Exec("DELETE FROM DANERUCHUSZPITALNEGO");
        Exec("DELETE FROM POBYTY");
        Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA) VALUES (800, 1, ?, ?, ?)",
             {Variant(std::string(p.rodzaj)), Variant(p.zaklad), Variant::FromDateTime(p.zgloszenie)});
        if (p.stan)
            Exec("INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, PACJENT, STAN, PRZ_DATA, WYP_DATA) VALUES (1, 800, "
                 "1, ?, ?, ?)",
                 {Variant(std::string(p.stan)), Variant::FromDateTime(p.zgloszenie),
                  p.wypis ? Variant::FromDateTime(p.wypis) : Variant()});
        auto pytania = std::make_shared<ScriptedInteraction>(p.odpowiedzi);
        SetUserInteraction(pytania);
        // Three outcomes share one string: the key as digits, the text of a refusal, or "" for a
        // silent stop. SilentAbort has its own handler so that a stop without a message cannot
        // pass for a refusal.
        std::string wynik;
        try {
            wynik = std::to_string(obj_->BiezacyPobytWSzpitalu(1));
        } catch (const SilentAbort&) {
            wynik = "";
        } catch (const Error& e) {
            wynik = e.what();
        }
        EXPECT_EQ(wynik, p.wynik);
        EXPECT_EQ(pytania->questions, p.pytania);
    }
}

TEST_F(IzbaPrzyjec, WaitingAdmissionOrders)
{
    struct Zlecenie {
        int klucz, pacjent;
        const char* typ;
        Variant podtyp;
        const char* stan;
        Variant zlecajacy, pobyt, innyKlucz;
        TDateTime naKiedy;
    };
    // Most rows differ from the plain waiting order 901 in what should admit or exclude them: 902
    // and 903 by subtype, 904 and 908 by state, 905 by type, 906 by belonging to stay 800 and
    // having no ordering unit, 907 by patient. Two refer to the stay in different columns, 904
    // through INNYKLUCZ and 906 through POBYT.
    for (const Zlecenie& z : {
             Zlecenie{901, 1, "C", Variant(), "D", Variant(40), Variant(), Variant(), At(2026, 3, 5, 8)},
             Zlecenie{902, 1, "C", Variant(1), "D", Variant(40), Variant(), Variant(), At(2026, 3, 3, 8)},
             Zlecenie{903, 1, "C", Variant(2), "D", Variant(41), Variant(), Variant(), At(2026, 3, 4, 8)},
             Zlecenie{904, 1, "C", Variant(), "W", Variant(40), Variant(), Variant(800), At(2026, 3, 1, 8)},
             Zlecenie{905, 1, "J", Variant(), "D", Variant(40), Variant(), Variant(), At(2026, 3, 2, 8)},
             Zlecenie{906, 1, "C", Variant(), "D", Variant(), Variant(800), Variant(), At(2026, 3, 6, 8)},
             Zlecenie{907, 2, "C", Variant(), "D", Variant(40), Variant(), Variant(), At(2026, 3, 5, 8)},
             Zlecenie{908, 1, "C", Variant(), "A", Variant(40), Variant(800), Variant(), At(2026, 3, 5, 8)},
         })
        Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, PODTYP, STAN, ZLC_ZAKLAD, WYK_ZAKLAD, POBYT, INNYKLUCZ, "
             "DATA, NA_KIEDY) VALUES (?, ?, ?, ?, ?, ?, 42, ?, ?, ?, ?)",
             {Variant(z.klucz), Variant(z.pacjent), Variant(std::string(z.typ)), z.podtyp, Variant(std::string(z.stan)),
              z.zlecajacy, z.pobyt, z.innyKlucz, Variant::FromDateTime(At(2026, 2, 20, 8)),
              Variant::FromDateTime(z.naKiedy)});
    struct Przypadek {
        const char* nazwa;
        std::int64_t pacjent, pobyt, zaklad;
        std::int64_t wynik;
        std::vector<std::string> zlecenia;
    };
    // Patient 1 without a stay gets 903, 901, 906, ordered by NA_KIEDY (4, 5 and 6 March); 902
    // with subtype 1 drops out and 903 with subtype 2 stays. Unit 40 leaves 901, as 903 was
    // ordered by 41 and 906 by none. For stay 800 the done order 904 and the waiting 906 count,
    // the order in state A does not. The result is the last order of the list.
    const std::vector<Przypadek> przypadki = {
        {"the waiting ones", 1, 0, 0, 906, {"903", "901", "906"}},
        {"the waiting ones of the ordering unit", 1, 0, 40, 901, {"901"}},
        {"those of the stay, waiting or carried out", 1, 800, 0, 906, {"904", "906"}},
        {"none", 2, 800, 0, 0, {}},
    };
    TdmZlecenia& z = obj_->ZleceniePrzyjeciaModul();
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        EXPECT_EQ(obj_->ZleceniePrzyjecia(p.pacjent, p.pobyt, p.zaklad), p.wynik);
        std::vector<std::string> klucze;
        if (z.Zlecenia.Active()) {
            // Checked before First moves the cursor: the call has to leave the dataset on the
            // order it returns. With nothing found it returns 0 and leaves the dataset closed.
            EXPECT_EQ(z.Zlecenia.FieldByName("KLUCZ").AsInteger(), p.wynik);
            for (z.Zlecenia.First(); !z.Zlecenia.Eof(); z.Zlecenia.Next()) {
                klucze.push_back(z.Zlecenia.FieldByName("KLUCZ").AsString());
                // Ordering units 40 and 41 have no row in ZAKLADY here, so the name can come just
                // from WYK_ZAKLAD 42, whatever the column's name suggests.
                EXPECT_EQ(TrimmedText(z.Zlecenia, "ZLC_NAZWAZAKLADU"), "Oddział wewnętrzny");
            }
        }
        EXPECT_EQ(klucze, p.zlecenia);
        EXPECT_EQ(z.Zlecenia.Active(), p.wynik > 0);
    }
}

TEST_F(IzbaPrzyjec, InsuranceBasisOfANewStay)
{
    Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, KASACHORYCH) VALUES (2, 'Nowak', 'Anna', '07')");
    struct Przypadek {
        std::int64_t pacjent;
        std::string typ, oddzial;
    };
    // Patient 2 has the branch 07 in KASACHORYCH and gets payer N with that branch. Patient 1 has
    // none and gets payer P with an empty branch. The basis "1" and "B" is the same for both.
    for (const Przypadek& p : {Przypadek{2, "N", "07"}, Przypadek{1, "P", ""}}) {
        SCOPED_TRACE(p.pacjent);
        obj_->dmPacjenci().PacjenciOtworz(p.pacjent);
        TQelClientDataSet& pobyty = obj_->dmPobyty().Pobyty;
        obj_->dmPobyty().PobytyOtworz(0);
        // Opening stay 0 may already have started a new row, so one is appended just when the
        // dataset is not being edited.
        if (!Editing(pobyty))
            pobyty.Append();
        TobjSzpitala::InicjowaniePodstawyPobytu(pobyty, obj_->dmPacjenci().Pacjenci);
        EXPECT_EQ(TrimmedText(pobyty, "UBEZP_PODSTAWA") + "|" + TrimmedText(pobyty, "PODSTAWA") + "|" +
                      TrimmedText(pobyty, "DOK_UBEZP_TYP_INSTYTUCJI") + "|" +
                      TrimmedText(pobyty, "DOK_UBEZP_ODDZIAL_NFZ"),
                  "1|B|" + p.typ + "|" + p.oddzial);
        pobyty.Cancel();
    }
}

TEST_F(IzbaPrzyjec, AStayIsNotDatedBeforeItsReferral)
{
    TQelClientDataSet& pobyty = obj_->dmPobyty().Pobyty;
    obj_->dmPobyty().PobytyOtworz(0);
    if (!Editing(pobyty))
        pobyty.Append();
    pobyty.FieldByName("SKR_DATA").SetAsDateTime(EncodeDate(2026, 3, 2));
    // The referral is dated 2 March at midnight and the stay five minutes later, so a referral of
    // the same day is accepted.
    EXPECT_NO_THROW(TobjSzpitala::TestowaniePodstawyPobytu(pobyty, At(2026, 3, 2, 0, 5)));
    pobyty.FieldByName("SKR_DATA").SetAsDateTime(EncodeDate(2026, 3, 3));
    try {
        // Ten minutes before the referral's day begins is enough for the refusal: 2 March 23:50
        // lies before 3 March 00:00.
        TobjSzpitala::TestowaniePodstawyPobytu(pobyty, At(2026, 3, 2, 23, 50));
        ADD_FAILURE() << "a stay dated before its referral was accepted";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Data skierowania późniejsza od daty wizyty");
    }
    pobyty.Cancel();
}

TEST_F(IzbaPrzyjec, AProcedureOfTheAdmissionRoomLiesOnTheStaysDay)
{
    Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA) VALUES (800, 1, 'I', 40, ?)",
         {Variant::FromDateTime(At(2026, 3, 2, 8))});
    obj_->dmPacjenci().PacjenciOtworz(1);
    obj_->dmPobyty().PobytyOtworz(800);
    obj_->UstawPacjentaPobytWizyte(1, 800, 1);
    // The stay was registered on 2 March at 08:00. Ten minutes before that day and ten minutes
    // after it are refused, while 18:00 is accepted though ten hours later, so the day counts and
    // not the hour. The accepted date comes last because its row stays in the table and would
    // spoil the count of 0 expected after a refusal.
    const std::vector<std::pair<TDateTime, std::string>> przypadki = {
        {At(2026, 3, 1, 23, 50), "Data wykonania wcześniejsza od daty wizyty"},
        {At(2026, 3, 3, 0, 10), "Data wykonania późniejsza od wizyty"},
        {At(2026, 3, 2, 18), ""},
    };
    TdmHistoria& h = obj_->dmHistoria();
    for (const auto& [data, odmowa] : przypadki) {
        SCOPED_TRACE(odmowa);
        h.HistoriaAppend();
        for (const auto& [pole, wartosc] : std::vector<std::pair<const char*, Variant>>{
                 {"PACJENT", Variant(1)}, {"POBYT", Variant(800)}, {"WIZYTA", Variant(1)}, {"ZAKLAD", Variant(40)},
                 {"ILOSC", Variant(1)}, {"RODZAJ", Variant(std::string("B"))}})
            h.Historia.FieldByName(pole).SetValue(wartosc);
        h.Historia.FieldByName("DATA").SetAsDateTime(data);
        std::string wynik;
        try {
            system_->RunTransaction([&] { obj_->ZapiszProcedureIzbyPrzyjec(); });
        } catch (const Error& e) {
            wynik = e.what();
            // A refused row is still pending in the dataset; it is dropped so that the next pass
            // can append its own.
            h.HistoriaAnuluj();
        }
        EXPECT_EQ(wynik, odmowa);
        EXPECT_EQ(Value("SELECT COUNT(*) FROM HISTORIA WHERE POBYT = 800").AsInteger(), odmowa.empty() ? 1 : 0);
    }
}

TEST_F(IzbaPrzyjec, TheHospitalMovementOfAStay)
{
    // Stay 800 has two records (the later 6), the later one booked in two
    // years, and two ward rows entered out of their order; 801 has none.
    for (int pobyt : {800, 801})
        Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA) VALUES (?, 1, 'S', 40, ?)",
             {Variant(pobyt), Variant::FromDateTime(At(2026, 2, 20, 8))});
    // Key 6 is entered before key 2, so the later record is the one with the higher key, not the
    // one inserted last.
    for (int klucz : {6, 2})
        Exec("INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, PACJENT, STAN) VALUES (?, 800, 1, 'O')",
             {Variant(klucz)});
    // Record 6 has numbers of 2026 and 2025, and the newer year has to come first. The number of
    // 2027 belongs to record 2; it would show up if the books were read for the wrong record.
    for (const char* wpis : {"(6, 2026, 40, 3)", "(6, 2025, 40, 41)", "(2, 2027, 40, 1)"})
        Exec(std::string("INSERT INTO NUMERYRUCHUSZPITALNEGO (KLUCZDANYCH, ROK, ZAKLAD, NUMER) VALUES ") + wpis);
    for (const auto& [wizyta, przyjecie] :
         std::vector<std::pair<int, TDateTime>>{{2, At(2026, 2, 25, 8)}, {1, At(2026, 2, 20, 9)}})
        Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ROK, ZAKLAD, NUMER, POWROT, PACJENT, STAN, PRZ_DATA) VALUES "
             "(800, ?, 2026, 42, ?, 0, 1, 'O', ?)",
             {Variant(wizyta), Variant(wizyta + 10), Variant::FromDateTime(przyjecie)});
    TdmRuchSzpitalny& r = obj_->dmRuchSzpitalny();
    // Puts the state of the three datasets into one line, with "-" for an empty one, so a wrong
    // record, book or ward order shows in a single comparison.
    auto stan = [&r] {
        std::string out = "record " + (r.DaneRuchuSzpitalnego.IsEmpty()
                                           ? std::string("-")
                                           : r.DaneRuchuSzpitalnego.FieldByName("KLUCZ").AsString());
        out += "; book " + (r.NumeryRuchuSzpitalnego.IsEmpty()
                                ? std::string("-")
                                : r.NumeryRuchuSzpitalnego.FieldByName("ROK").AsString() + "/" +
                                      r.NumeryRuchuSzpitalnego.FieldByName("NUMER").AsString() + " of " +
                                      std::to_string(r.NumeryRuchuSzpitalnego.RecordCount()));
        out += "; wards";
        for (r.RuchOddzialowy.First(); !r.RuchOddzialowy.Eof(); r.RuchOddzialowy.Next())
            out += " " + r.RuchOddzialowy.FieldByName("WIZYTA").AsString();
        return out;
    };
    obj_->RuchSzpitalnyIzbyPrzyjec(800);
    EXPECT_EQ(stan(), "record 6; book 2026/3 of 2; wards 1 2");
    obj_->RuchSzpitalnyIzbyPrzyjec(801);
    // A stay without hospital records still leaves all three datasets open, merely empty, so
    // callers can read them without asking first whether they are active.
    EXPECT_TRUE(r.DaneRuchuSzpitalnego.Active() && r.NumeryRuchuSzpitalnego.Active() && r.RuchOddzialowy.Active());
    EXPECT_EQ(stan(), "record -; book -; wards");
}

TEST_F(IzbaPrzyjec, AProcedureOfTheAdmissionRoomIsFilledFromTheStayAndTheProcedure)
{
    Exec("INSERT INTO PROCEDURY (KLUCZ, SYMBOL, MKPM, NAZWA, TYP, ZESTAW, NFZ) VALUES (601, 'EKG', '89.52', 'EKG', "
         "'G', 7, 'T')");
    Exec("INSERT INTO PROCEDURY (KLUCZ, SYMBOL, NAZWA, NFZ) VALUES (602, 'POR', 'Porada', 'N')");
    struct Przypadek {
        std::int64_t procedura;
        const char* platnik;
        // TYP|ZESTAW|DOKASY|DOSTATYSTYKI
        std::string wynik;
    };
    // DOKASY is set when the procedure has NFZ "T" and the stay's payer is N; with payer P it
    // stays empty for the same procedure. DOSTATYSTYKI is set for 601 with either payer. Procedure
    // 602, with NFZ "N" and no MKPM, type or set, gets none of the four.
    const std::vector<Przypadek> przypadki = {
        {601, "N", "G|7|T|T"},
        {601, "P", "G|7||T"},
        {602, "N", "|||"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(std::to_string(p.procedura) + p.platnik);
        Exec("DELETE FROM POBYTY");
        Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA, ZGL_OSOBA, DOK_UBEZP_TYP_INSTYTUCJI) "
             "VALUES (800, 1, 'I', 40, ?, 5, ?)",
             {Variant::FromDateTime(At(2026, 3, 2, 8, 15)), Variant(std::string(p.platnik))});
        obj_->dmPacjenci().PacjenciOtworz(1);
        obj_->dmPobyty().PobytyOtworz(800);
        obj_->UstawPacjentaPobytWizyte(1, 800, 1);
        // The 2 is the quantity and ends in ILOSC. The remaining columns come from the stay: the
        // person 5 from ZGL_OSOBA, the unit from ZGL_ZAKLAD, and the date from ZGL_DATA at 08:15
        // rather than the clock's 10:00.
        obj_->UtworzProcedureIzbyPrzyjec(p.procedura, 2);
        TQelClientDataSet& h = obj_->dmHistoria().Historia;
        std::string wiersz;
        for (const char* pole : {"PACJENT", "POBYT", "WIZYTA", "ZAKLAD", "OSOBA", "ILOSC", "RODZAJ", "PROCEDURA"})
            wiersz += TrimmedText(h, pole) + "|";
        EXPECT_EQ(wiersz, "1|800|1|40|5|2|B|" + std::to_string(p.procedura) + "|");
        EXPECT_EQ(FieldDate(h, "DATA"), At(2026, 3, 2, 8, 15));
        EXPECT_EQ(TrimmedText(h, "TYP") + "|" + TrimmedText(h, "ZESTAW") + "|" + TrimmedText(h, "DOKASY") + "|" +
                      TrimmedText(h, "DOSTATYSTYKI"),
                  p.wynik);
        // The row is prepared but not stored: it is still in edit, and after the cancel the table
        // has no row.
        EXPECT_TRUE(Editing(h));
        obj_->dmHistoria().HistoriaAnuluj();
        EXPECT_EQ(Value("SELECT COUNT(*) FROM HISTORIA").AsInteger(), 0);
    }
}

TEST_F(IzbaPrzyjec, AnOrderWrittenAtTheAdmissionRoomTakesItsStay)
{
    variables_.WriteAsString("firma", "klucz", "3");
    struct Przypadek {
        const char* choroba;   // the stay's CHOROBAZAS1
        // PODSTAWA|payer|branch|firm|unit|person|day|CHOROBA
        std::string wynik;
    };
    // The stay's diagnosis replaces the one already on the order, so J18 becomes I21.0. A stay
    // without a diagnosis leaves J18 alone instead of clearing it.
    for (const Przypadek& p : {Przypadek{"I21.0", "S|N|07|3|40|5|2026-03-02|I21.0"},
                               Przypadek{nullptr, "S|N|07|3|40|5|2026-03-02|J18"}}) {
        SCOPED_TRACE(p.choroba ? p.choroba : "no diagnosis");
        Exec("DELETE FROM POBYTY");
        Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA, ZGL_OSOBA, DOK_UBEZP_TYP_INSTYTUCJI, "
             "DOK_UBEZP_ODDZIAL_NFZ, CHOROBAZAS1) VALUES (800, 1, 'I', 40, ?, 5, 'N', '07', ?)",
             {Variant::FromDateTime(At(2026, 3, 2, 8, 15)), p.choroba ? Variant(std::string(p.choroba)) : Variant()});
        obj_->dmPobyty().PobytyOtworz(800);
        TdmZlecenia& z = obj_->dmZlecenia();
        z.ZleceniaAppend();
        // Written before the call, so that the test can tell a diagnosis that was overwritten from
        // one that was kept.
        z.Zlecenia.FieldByName("CHOROBA").SetAsString("J18");
        obj_->ZlecenieZIzbyPrzyjec(obj_->dmPobyty().Pobyty, z.Zlecenia);
        std::string wiersz;
        for (const char* pole : {"PODSTAWA", "DOK_UBEZP_TYP_INSTYTUCJI", "DOK_UBEZP_ODDZIAL_NFZ", "SKR_FIRMA",
                                 "SKR_ZAKLAD", "SKR_OSOBA"})
            wiersz += TrimmedText(z.Zlecenia, pole) + "|";
        const TDateTime dzien = FieldDate(z.Zlecenia, "SKR_DATA");
        // The referral takes the day of the stay without its 08:15. Since the day is proved here,
        // the line below can use it as fixed text.
        EXPECT_EQ(dzien, EncodeDate(2026, 3, 2));
        EXPECT_EQ(wiersz + "2026-03-02|" + TrimmedText(z.Zlecenia, "CHOROBA"), p.wynik);
        z.ZleceniaAnuluj();
    }
}

TEST_F(IzbaPrzyjec, AStaysVisitTypeBeforeItIsSaved)
{
    variables_.WriteAsString("Wskazniki", "TYPWIZYTYDLANFZ", "H1");
    struct Przypadek {
        const char* platnik;
        const char* typ;   // TYPWIZYTY typed, null: empty
        std::string wynik;
    };
    // An empty type becomes the H1 from the variables for payer N, and the "PR" passed by the
    // caller for payer P. A type already typed, X2, is left as it is.
    for (const Przypadek& p : {Przypadek{"N", nullptr, "H1"}, Przypadek{"P", nullptr, "PR"},
                               Przypadek{"N", "X2", "X2"}}) {
        SCOPED_TRACE(std::string(p.platnik) + (p.typ ? p.typ : "-"));
        TQelClientDataSet& pobyty = obj_->dmPobyty().Pobyty;
        obj_->dmPobyty().PobytyOtworz(0);
        pobyty.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").SetAsString(p.platnik);
        if (p.typ)
            pobyty.FieldByName("TYPWIZYTY").SetAsString(p.typ);
        obj_->PrzedZapisemPodstawyPobytu(pobyty, "PR");
        EXPECT_EQ(TrimmedText(pobyty, "TYPWIZYTY"), p.wynik);
        pobyty.Cancel();
    }
}

TEST_F(IzbaPrzyjec, TheEwusCheckOfTheAdmittedPatient)
{
    const std::string pacjenta = "Brak lub nieaktualne dane o ubezpieczeniu - eWUŚ\n\rCzy sprawdzić teraz uprawnienia "
                                 "pacjenta ?";
    const std::string opiekuna = "Brak lub nieaktualne dane o ubezpieczeniu - eWUŚ\n\rCzy sprawdzić teraz uprawnienia "
                                 "opiekuna dziecka ?";
    // The mother 4 with PESEL; her children 5 (100 days old) and 6 (181).
    Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, PLEC) VALUES (4, 'Nowak', 'Anna', '90010112345', 'K')");
    // The birth dates are counted back from 2 March, so 100 and 181 are the ages in days on the
    // day of the stay. Neither child has a PESEL of its own; UBEZPIECZYCIEL points to patient 4,
    // who has one.
    for (const auto& [klucz, dni] : std::vector<std::pair<int, int>>{{5, 100}, {6, 181}})
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PLEC, DATAURODZENIA, UBEZPIECZYCIEL) VALUES (?, 'Nowak', "
             "'Ola', 'K', ?, 4)",
             {Variant(klucz), Variant::FromDateTime(EncodeDate(2026, 3, 2) - dni)});
    Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PLEC, DATAURODZENIA) VALUES (7, 'Lis', 'Ewa', 'K', ?)",
         {Variant::FromDateTime(EncodeDate(2026, 3, 2) - 10)});
    struct Przypadek {
        const char* nazwa;
        int pacjent;
        const char* platnik;
        TDateTime dzien;
        bool sprawdzonyDzis, login;
        std::vector<std::string> pytania;
    };
    // The first row meets all the conditions, and the next four each break one: payer, day of the
    // stay, a check made today, the login. A child without a PESEL is checked through the
    // guardian, with a question of its own; at 100 days it is asked, at 181 days no longer. Child
    // 7 has no guardian to ask about.
    const std::vector<Przypadek> przypadki = {
        {"due", 1, "N", At(2026, 3, 2, 8), false, true, {pacjenta}},
        {"a private payer", 1, "P", At(2026, 3, 2, 8), false, true, {}},
        {"a stay of yesterday", 1, "N", At(2026, 3, 1, 8), false, true, {}},
        {"checked today", 1, "N", At(2026, 3, 2, 8), true, true, {}},
        {"no eWUS login", 1, "N", At(2026, 3, 2, 8), false, false, {}},
        {"a child of 100 days with the guardian's PESEL", 5, "N", At(2026, 3, 2, 8), false, true, {opiekuna}},
        {"a child of 181 days with the guardian's PESEL", 6, "N", At(2026, 3, 2, 8), false, true, {}},
        {"a child without a guardian's PESEL", 7, "N", At(2026, 3, 2, 8), false, true, {}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        Exec("DELETE FROM POBYTY");
        // Sets the check on all patients at once, so the guardian's row agrees with the child's.
        Exec("UPDATE PACJENCI SET TEST_CWU = ?, DATA_CWU = ?",
             {p.sprawdzonyDzis ? Variant(std::string("1")) : Variant(),
              p.sprawdzonyDzis ? Variant::FromDateTime(At(2026, 3, 2, 7)) : Variant()});
        Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA, DOK_UBEZP_TYP_INSTYTUCJI) VALUES (800, ?, "
             "'I', 40, ?, ?)",
             {Variant(p.pacjent), Variant::FromDateTime(p.dzien), Variant(std::string(p.platnik))});
        // Closed first so that the patient is read again after the UPDATE; several rows open the
        // same patient 1.
        obj_->dmPacjenci().Pacjenci.Close();
        obj_->dmPacjenci().PacjenciOtworz(p.pacjent);
        obj_->dmPobyty().PobytyOtworz(800);
        obj_->JestLoginEWUS = p.login;
        // No to the question: nothing is verified.
        auto pytania = std::make_shared<ScriptedInteraction>(std::vector<bool>{false});
        SetUserInteraction(pytania);
        obj_->EWUS_WIzbiePrzyjec();
        // Both the number of questions and their wording count: the patient's and the guardian's
        // texts differ, so the list also shows whose rights would be checked.
        EXPECT_EQ(pytania->questions, p.pytania);
        EXPECT_TRUE(pytania->infos.empty() && pytania->errors.empty());
    }
}

// The admission room 40 creates the stay when a patient is opened; the
// receiving person is 5 and the room's examination form set 3.
class PobytIzby : public IzbaPrzyjec {
protected:
    void SetUp() override
    {
        IzbaPrzyjec::SetUp();
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, ZESTAW, DANE) VALUES (40, 'Izba przyjęć', 'I', 3, ?)",
             {Variant(std::string("[Domyslne]\r\nAutomatyczneUtworzenieWizyty=T\r\n"))});
        // The unit's row, with its examination set and the setting for creating visits, has to be
        // in the table before the unit is set.
        obj_->SetZaklad(40);
        obj_->SetOsoba(5);
        obj_->FieldByName("OsobaPrzyjmujaca").SetAsInteger(5);
        obj_->UstawBadanie(std::make_unique<TdmHistoria>(*system_));
        // Takes the place of the choice the user makes. It counts its calls and either declines or
        // moves the order dataset to 901 and accepts. The order taken is the current record on
        // return, so the Locate is what picks 901 rather than the order the search left current.
        obj_->WyborZleceniaPrzyjecia = [this](TobjSzpitala& o) {
            ++wybory_;
            if (!wyborPrzyjmuje_)
                return false;
            o.ZleceniePrzyjeciaModul().Zlecenia.Locate("KLUCZ", {Variant(901)});
            return true;
        };
    }
    // The stay's columns this admission room writes, one line.
    std::string Pobyt(const std::vector<const char*>& pola)
    {
        // Reads the open dataset, not the table, so it also shows a stay that has not been saved
        // yet; Wiersz below reads what was stored.
        std::string w;
        for (std::size_t i = 0; i < pola.size(); ++i)
            w += (i ? "|" : "") + TrimmedText(obj_->dmPobyty().Pobyty, pola[i]);
        return w;
    }
    // The columns of the one row "FROM ...", "-" for null; times as text.
    std::string Wiersz(const std::vector<std::string>& kolumny, const std::string& skad)
    {
        std::string w;
        for (const std::string& k : kolumny) {
            // One query for each column, cast to text so that numbers and times compare as
            // strings: a timestamp reads "2026-03-02 10:00:00.0000". The condition in skad has to
            // leave a single row.
            const Variant v = Value("SELECT CAST(" + k + " AS VARCHAR(40)) FROM " + skad);
            w += (w.empty() ? "" : "|") + (v.IsNull() ? std::string("-") : Trim(v.AsString()));
        }
        return w;
    }
    std::int64_t Count(const std::string& sql) { return Value(sql).AsInteger(); }
    int wybory_ = 0;
    bool wyborPrzyjmuje_ = false;
};

TEST_F(PobytIzby, OpeningAPatientWithoutAStayCreatesTheAdmission)
{
    // The stay 700 ended with the entry on the waiting list; its order 901
    // waits; 902 waits too, sooner.
    Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA, CHOROBASKR, SKR_ROOT, SKR_EXTENSION, "
         "DOK_UBEZP_NUMER, TYPWIZYTY) VALUES (700, 1, 'X', 41, ?, 'I21', '2.16.840', 'E-1', 'W-77', 'H2')",
         {Variant::FromDateTime(At(2025, 12, 1, 9))});
    struct Przypadek {
        const char* nazwa;
        bool zlecenia, przyjmuje;
        const char* tryb;   // [Domyslne] TrybZgloszeniaIP
        int wybory;
        std::string pobyt;  // ZGL_PLAN|ZGL_TRYB|RODZAJ|ZGL_ZAKLAD|ZGL_OSOBA|SKR_ROOT|DOK_UBEZP_NUMER|TYPWIZYTY|diagnoses
        bool zlecenieBiezace;
    };
    // Without an order taken the stay is unplanned (N) with mode 3, or with the room's mode 2 when
    // it is set. Taking the order gives T and 6, and the 6 wins over the configured 2. The
    // referral, document number, visit type and diagnosis then come from stay 700, its I21 filling
    // both diagnosis columns. Declining leaves the same stay as having no orders.
    const std::vector<Przypadek> przypadki = {
        {"no waiting orders: no choice", false, false, "", 0, "N|3|I|40|5|||||", false},
        {"no waiting orders, the room's mode", false, false, "2", 0, "N|2|I|40|5|||||", false},
        {"an order not taken", true, false, "", 1, "N|3|I|40|5|||||", false},
        {"the order taken", true, true, "2", 1, "T|6|I|40|5|2.16.840|W-77|H2|I21|I21", true},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        Exec("DELETE FROM ZLECENIA");
        // Stay 700 is kept for all rows, because the orders point to it and the last row copies
        // its data.
        Exec("DELETE FROM POBYTY WHERE KLUCZ <> 700");
        if (p.zlecenia)
            for (const auto& [klucz, naKiedy] : std::vector<std::pair<int, TDateTime>>{{901, At(2026, 3, 9, 8)},
                                                                                       {902, At(2026, 3, 3, 8)}})
                Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, ZLC_ZAKLAD, WYK_ZAKLAD, POBYT, DATA, NA_KIEDY) "
                     "VALUES (?, 1, 'C', 'D', 42, 42, 700, ?, ?)",
                     {Variant(klucz), Variant::FromDateTime(At(2025, 12, 1, 9)), Variant::FromDateTime(naKiedy)});
        variables_.WriteAsString("Domyslne", "TrybZgloszeniaIP", p.tryb);
        wybory_ = 0;
        wyborPrzyjmuje_ = p.przyjmuje;
        obj_->PacjentIzbyPrzyjec(1, 0);
        EXPECT_EQ(wybory_, p.wybory);
        EXPECT_EQ(Pobyt({"ZGL_PLAN", "ZGL_TRYB", "RODZAJ", "ZGL_ZAKLAD", "ZGL_OSOBA", "SKR_ROOT", "DOK_UBEZP_NUMER",
                         "TYPWIZYTY", "CHOROBASKR", "CHOROBAZAS1"}),
                  p.pobyt);
        EXPECT_EQ(FieldDate(obj_->dmPobyty().Pobyty, "ZGL_DATA"), At(2026, 3, 2, 10));
        // The new stay already has its key before it is saved, and the object works with the same
        // one; the examination below refers to it too.
        EXPECT_EQ(obj_->Pobyt(), obj_->dmPobyty().Pobyty.FieldByName("KLUCZ").AsInteger());
        EXPECT_EQ(obj_->ZleceniePrzyjeciaModul().Zlecenia.Active(), p.zlecenieBiezace);
        // The examination of the room, not saved.
        TQelClientDataSet& b = obj_->dmBadanie()->Historia;
        // An assertion that stops the test, since the columns read next mean nothing unless the
        // examination is being edited.
        ASSERT_TRUE(Editing(b));
        std::string badanie;
        for (const char* pole : {"TYP", "RODZAJ", "PACJENT", "ZAKLAD", "ILOSC", "OSOBA", "ZESTAW", "PROCEDURA", "WIZYTA"})
            badanie += TrimmedText(b, pole) + "|";
        EXPECT_EQ(badanie, "B|B|1|40|1|5|3|||");
        EXPECT_EQ(b.FieldByName("POBYT").AsInteger(), obj_->Pobyt());
        // Opening the patient has prepared both rows in memory but stored no stay; that is left to
        // ZapiszPobytIzbyPrzyjec.
        EXPECT_EQ(Count("SELECT COUNT(*) FROM POBYTY WHERE RODZAJ = 'I'"), 0);
        // The unsaved rows are cancelled before everything is closed, so the next row starts
        // without them.
        obj_->AnulujRuchSzpitalny();
        obj_->ZamknijWszystko();
    }
}

TEST_F(PobytIzby, ARefusalClosesThePatient)
{
    Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA) VALUES (800, 1, 'I', 41, ?)",
         {Variant::FromDateTime(At(2026, 3, 1, 9))});
    try {
        obj_->PacjentIzbyPrzyjec(1, 0);
        ADD_FAILURE() << "no refusal";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Pacjent jest przyjmowany w innej izbie przyjęć");
    }
    // The refusal comes after the patient was asked for, so the object has to end with no patient
    // and a closed dataset rather than with a patient half opened. The single stay left is the one
    // inserted above.
    EXPECT_EQ(obj_->Pacjent(), 0);
    EXPECT_FALSE(obj_->dmPacjenci().Pacjenci.Active());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POBYTY"), 1);
}

TEST_F(PobytIzby, TheSameDayReferralIsTakenOnlyWithoutAnOrderKey)
{
    variables_.WriteAsString("firma", "klucz", "3");
    // 905 today to this room; 906 tomorrow; 907 today to another room; 910
    // the order given by its key.
    struct Zlecenie {
        int klucz;
        const char* typ;
        int wykonujacy;
        TDateTime naKiedy;
        const char* choroba;
    };
    // The diagnoses tell the orders apart: J19 in the stay would mean that tomorrow's order was
    // taken, J20 that of another room. All four have the same payer, branch, basis and number, so
    // what differs in the stay comes from how the order is used.
    for (const Zlecenie& z : {Zlecenie{905, "J", 40, At(2026, 3, 2, 7), "J18"},
                              Zlecenie{906, "J", 40, At(2026, 3, 3, 7), "J19"},
                              Zlecenie{907, "J", 41, At(2026, 3, 2, 7), "J20"},
                              Zlecenie{910, "C", 42, At(2026, 3, 9, 7), "K35"}})
        Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, ZLC_ZAKLAD, ZLC_OSOBA, WYK_ZAKLAD, DATA, NA_KIEDY, "
             "CHOROBA, TYPWIZYTY, DOK_UBEZP_TYP_INSTYTUCJI, DOK_UBEZP_ODDZIAL_NFZ, PODSTAWA, SKR_NUMERZGL) VALUES (?, 1, "
             "?, 'D', 12, 7, ?, ?, ?, ?, 'X1', 'N', '07', 'B', '55')",
             {Variant(z.klucz), Variant(std::string(z.typ)), Variant(z.wykonujacy),
              Variant::FromDateTime(At(2026, 2, 27, 9, 30)), Variant::FromDateTime(z.naKiedy),
              Variant(std::string(z.choroba))});
    struct Przypadek {
        std::int64_t zlecenie;
        // PODSTAWA|payer|branch|SKR_FIRMA|SKR_ZAKLAD|SKR_OSOBA|SKR_DATA|SKR_NUMERZGL|diagnoses|TYPWIZYTY
        std::string pobyt;
    };
    // Key 0 lets the room look for a referral and finds 905: the basis is S, the referring firm 3
    // comes from the variables, and unit 12, person 7 and 27 February come from the order, whose
    // number 55 is not taken over. With key 910 the order's own basis B and number 55 are used and
    // the referral's firm, unit, person and date stay empty. The diagnosis fills both columns in
    // either case.
    for (const Przypadek& p : {Przypadek{0, "S|N|07|3|12|7|2026-02-27||J18|J18|X1"},
                               Przypadek{910, "B|N|07|||||55|K35|K35|X1"}}) {
        SCOPED_TRACE(p.zlecenie);
        obj_->dmPacjenci().PacjenciOtworz(1);
        obj_->UtworzPobytIzbyPrzyjec(1, false, p.zlecenie);
        // The time 09:30 of the order has to be gone; the comparison is with the bare day, and any
        // other value would show as "?".
        const TDateTime skr = FieldDate(obj_->dmPobyty().Pobyty, "SKR_DATA");
        std::string pobyt = Pobyt({"PODSTAWA", "DOK_UBEZP_TYP_INSTYTUCJI", "DOK_UBEZP_ODDZIAL_NFZ", "SKR_FIRMA",
                                   "SKR_ZAKLAD", "SKR_OSOBA"});
        pobyt += std::string("|") + (skr == EncodeDate(2026, 2, 27) ? "2026-02-27" : skr == 0 ? "" : "?") + "|" +
                 Pobyt({"SKR_NUMERZGL", "CHOROBASKR", "CHOROBAZAS1", "TYPWIZYTY"});
        EXPECT_EQ(pobyt, p.pobyt);
        obj_->AnulujRuchSzpitalny();
        obj_->ZamknijWszystko();
    }
}

TEST_F(PobytIzby, TheAdmissionOrderFollowsItsStayOnSaveAndDelete)
{
    Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA) VALUES (700, 1, 'X', 41, ?)",
         {Variant::FromDateTime(At(2025, 12, 1, 9))});
    Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, ZLC_ZAKLAD, WYK_ZAKLAD, POBYT, DATA, NA_KIEDY) VALUES (901, "
         "1, 'C', 'D', 42, 42, 700, ?, ?)",
         {Variant::FromDateTime(At(2025, 12, 1, 9)), Variant::FromDateTime(At(2026, 3, 9, 8))});
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (6, 'Zych', 'Ewa')");
    // Makes the choice accept 901, which ties the new stay to that order.
    wyborPrzyjmuje_ = true;
    obj_->PacjentIzbyPrzyjec(1, 0);
    const std::int64_t pobyt = obj_->Pobyt();
    obj_->ZapiszPobytIzbyPrzyjec(false);
    const std::vector<std::string> zlecenie = {"STAN", "PRZYCZYNA_REZYGNACJI", "INNYKLUCZ", "WYK_DATA", "WYK_OSOBA"};
    const std::string zlecenie901 = "ZLECENIA WHERE KLUCZ = 901";
    const std::string p = std::to_string(pobyt);
    EXPECT_EQ(Wiersz({"RODZAJ", "ZGL_PLAN", "ZGL_TRYB", "ZGL_ZAKLAD", "ZGL_OSOBA"}, "POBYTY WHERE KLUCZ = " + p),
              "I|T|6|40|5");
    // Saving the stay carries out the order: state W, the stay's key in INNYKLUCZ, and the stay's
    // time and receiving person as those of its execution. The key is what leads back to the order
    // when the stay is opened again.
    EXPECT_EQ(Wiersz(zlecenie, zlecenie901), "W|1|" + p + "|2026-03-02 10:00:00.0000|5");
    // The examination prepared on opening is stored by the same save.
    EXPECT_EQ(Wiersz({"TYP", "RODZAJ", "ZAKLAD", "DATA", "OSOBA"}, "HISTORIA WHERE POBYT = " + p),
              "B|B|40|2026-03-02 10:00:00.0000|5");
    // Saved again with nothing changed: the order is not written again (its
    // record version stays that of the first save).
    const std::string wersja = "SELECT RDB$RECORD_VERSION FROM " + zlecenie901;
    // RDB$RECORD_VERSION is Firebird's number of the transaction that last wrote the row.
    // Comparing it catches an update that writes the same values, which comparing the columns
    // could not.
    const std::int64_t poPierwszym = Count(wersja);
    obj_->ZapiszPobytIzbyPrzyjec(false);
    EXPECT_EQ(Count(wersja), poPierwszym);
    EXPECT_EQ(Wiersz(zlecenie, zlecenie901), "W|1|" + p + "|2026-03-02 10:00:00.0000|5");
    // Another receiving person: the order and the examination follow.
    TQelClientDataSet& pb = obj_->dmPobyty().Pobyty;
    pb.Edit();
    // Changing the person on the stay alone is enough: the next save passes 6 on to the order's
    // WYK_OSOBA and the examination's OSOBA, while the time of execution stays at 10:00.
    pb.FieldByName("ZGL_OSOBA").SetAsInteger(6);
    obj_->ZapiszPobytIzbyPrzyjec(false);
    EXPECT_EQ(Wiersz(zlecenie, zlecenie901), "W|1|" + p + "|2026-03-02 10:00:00.0000|6");
    EXPECT_EQ(Wiersz({"OSOBA"}, "HISTORIA WHERE POBYT = " + p), "6");

    // Opened again, then deleted: the order waits again.
    obj_->ZamknijWszystko();
    obj_->PacjentIzbyPrzyjec(1, 0);
    // The saved stay is found and reopened instead of a new one being created, and its order and
    // examination come back with it.
    EXPECT_EQ(obj_->Pobyt(), pobyt);
    EXPECT_EQ(obj_->ZleceniePrzyjeciaModul().Zlecenia.FieldByName("KLUCZ").AsInteger(), 901);
    EXPECT_EQ(obj_->dmBadanie()->Historia.FieldByName("POBYT").AsInteger(), pobyt);
    obj_->UsunPobytIzbyPrzyjec();
    // Deleting undoes what the save did to the order: state D again and the four other columns
    // null, so 901 can be taken for another stay. The examination goes with the stay, and the
    // patient is closed.
    EXPECT_EQ(Wiersz(zlecenie, zlecenie901), "D|-|-|-|-");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POBYTY WHERE KLUCZ = " + p), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM HISTORIA WHERE POBYT = " + p), 0);
    EXPECT_EQ(obj_->Pacjent(), 0);
}

TEST_F(PobytIzby, TheInsuranceDocumentFromTheDaysEwusAnswer)
{
    // With a branch in KASACHORYCH the new stay gets payer N, as the test of the insurance basis
    // shows for patient 2.
    Exec("UPDATE PACJENCI SET KASACHORYCH = '07' WHERE KLUCZ = 1");
    struct Przypadek {
        const char* odpowiedz;
        // DOK_UBEZP_TYP_DOKUM|NUMER|TYTUL|OSW_TYP|OSW_PDST|RODZAJ_OSW|SP_ZLOZENIA|POTW|POTW_OP|POCZATEK|KONIEC
        std::string dokument;
    };
    // Start and end of the document are both the day of the answer; its time, 09:00, is dropped.
    const std::string dzien = "2026-03-02 00:00:00.0000|2026-03-02 00:00:00.0000";
    // Answer 11 gives a document of type W whose number is the id_operacji read from the stored
    // XML, and the statement columns stay null although the answer has values for them. OSW and
    // OSO give type O with the statement's number 15 and its details; they differ in the statement
    // type, P for the first and O for the second.
    for (const Przypadek& p : {Przypadek{"11", "W|OP-77|EL|-|-|-|-|-|-|" + dzien},
                               Przypadek{"OSW", "O|15|01|P|A|R|Z|T|X|" + dzien},
                               Przypadek{"OSO", "O|15|01|O|A|R|Z|T|X|" + dzien}}) {
        SCOPED_TRACE(p.odpowiedz);
        // Answers, examinations and stays of the previous row are removed, so the new stay is the
        // one row in POBYTY and the query below needs no condition.
        Exec("DELETE FROM ODPOWIEDZI_EWUS");
        Exec("DELETE FROM HISTORIA");
        Exec("DELETE FROM POBYTY");
        Exec("INSERT INTO ODPOWIEDZI_EWUS (PACJENT, DATA_CWU, TEST_CWU, DANE, NR_OSW, DOK_UBEZP_TYTUL_UBEZP, "
             "DOK_UBEZP_OSW_PDST, DOK_UBEZP_RODZAJ_OSW, DOK_UBEZP_SP_ZLOZENIA, DOK_UBEZP_SP_POTW_TOZSAM, "
             "DOK_UBEZP_SP_POTW_TOZSAM_OP) VALUES (1, ?, ?, ?, 15, '01', 'A', 'R', 'Z', 'T', 'X')",
             {Variant::FromDateTime(At(2026, 3, 2, 9)), Variant(std::string(p.odpowiedz)),
              Variant(std::string("<a><status_cwu_odp id_operacji=\"OP-77\"/></a>"))});
        // Opening prepares the stay and saving stores it; the document is then read from the
        // table, so the check covers both steps.
        obj_->PacjentIzbyPrzyjec(1, 0);
        obj_->ZapiszPobytIzbyPrzyjec(false);
        EXPECT_EQ(Wiersz({"DOK_UBEZP_TYP_DOKUM", "DOK_UBEZP_NUMER", "DOK_UBEZP_TYTUL_UBEZP", "DOK_UBEZP_OSW_TYP",
                          "DOK_UBEZP_OSW_PDST", "DOK_UBEZP_RODZAJ_OSW", "DOK_UBEZP_SP_ZLOZENIA",
                          "DOK_UBEZP_SP_POTW_TOZSAM", "DOK_UBEZP_SP_POTW_TOZSAM_OP", "DOK_UBEZP_POCZATEK",
                          "DOK_UBEZP_KONIEC"},
                         "POBYTY"),
                  p.dokument);
        obj_->ZamknijWszystko();
    }
}

} // namespace
