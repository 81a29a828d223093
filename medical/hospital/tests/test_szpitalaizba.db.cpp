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
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (42, 'Oddział wewnętrzny', 'O')");
        KontekstWizyty k;
        k.Variables = &variables_;
        k.Zegar = [] { return At(2026, 3, 2, 10); };
        obj_ = std::make_unique<TobjSzpitala>(*system_, k);
        obj_->SetState("IZBAPRZYJEC");
        obj_->FieldByName("IzbaPrzyjec").SetAsInteger(40);
        obj_->FDataPobytu = At(2026, 3, 2, 10);
    }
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
        std::vector<bool> odpowiedzi;
        // The stay 800, 0, or the refusal; "" and silent: stopped silently.
        std::string wynik;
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
    const std::vector<Przypadek> przypadki = {
        {"the waiting ones", 1, 0, 0, 906, {"903", "901", "906"}},
        {"the waiting ones of the ordering unit", 1, 0, 40, 901, {"901"}},
        {"those of the stay, waiting or carried out", 1, 800, 0, 906, {"904", "906"}},
        {"none", 2, 800, 0, 0, {}},
    };
    TdmZlecenia& z = obj_->dmZlecenia();
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        EXPECT_EQ(obj_->ZleceniePrzyjecia(p.pacjent, p.pobyt, p.zaklad), p.wynik);
        std::vector<std::string> klucze;
        if (z.Zlecenia.Active()) {
            EXPECT_EQ(z.Zlecenia.FieldByName("KLUCZ").AsInteger(), p.wynik);
            for (z.Zlecenia.First(); !z.Zlecenia.Eof(); z.Zlecenia.Next()) {
                klucze.push_back(z.Zlecenia.FieldByName("KLUCZ").AsString());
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
    for (const Przypadek& p : {Przypadek{2, "N", "07"}, Przypadek{1, "P", ""}}) {
        SCOPED_TRACE(p.pacjent);
        obj_->dmPacjenci().PacjenciOtworz(p.pacjent);
        TQelClientDataSet& pobyty = obj_->dmPobyty().Pobyty;
        obj_->dmPobyty().PobytyOtworz(0);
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
    EXPECT_NO_THROW(TobjSzpitala::TestowaniePodstawyPobytu(pobyty, At(2026, 3, 2, 0, 5)));
    pobyty.FieldByName("SKR_DATA").SetAsDateTime(EncodeDate(2026, 3, 3));
    try {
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
    for (int klucz : {6, 2})
        Exec("INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, PACJENT, STAN) VALUES (?, 800, 1, 'O')",
             {Variant(klucz)});
    for (const char* wpis : {"(6, 2026, 40, 3)", "(6, 2025, 40, 41)", "(2, 2027, 40, 1)"})
        Exec(std::string("INSERT INTO NUMERYRUCHUSZPITALNEGO (KLUCZDANYCH, ROK, ZAKLAD, NUMER) VALUES ") + wpis);
    for (const auto& [wizyta, przyjecie] :
         std::vector<std::pair<int, TDateTime>>{{2, At(2026, 2, 25, 8)}, {1, At(2026, 2, 20, 9)}})
        Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ROK, ZAKLAD, NUMER, POWROT, PACJENT, STAN, PRZ_DATA) VALUES "
             "(800, ?, 2026, 42, ?, 0, 1, 'O', ?)",
             {Variant(wizyta), Variant(wizyta + 10), Variant::FromDateTime(przyjecie)});
    TdmRuchSzpitalny& r = obj_->dmRuchSzpitalny();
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
        z.Zlecenia.FieldByName("CHOROBA").SetAsString("J18");
        obj_->ZlecenieZIzbyPrzyjec(obj_->dmPobyty().Pobyty, z.Zlecenia);
        std::string wiersz;
        for (const char* pole : {"PODSTAWA", "DOK_UBEZP_TYP_INSTYTUCJI", "DOK_UBEZP_ODDZIAL_NFZ", "SKR_FIRMA",
                                 "SKR_ZAKLAD", "SKR_OSOBA"})
            wiersz += TrimmedText(z.Zlecenia, pole) + "|";
        const TDateTime dzien = FieldDate(z.Zlecenia, "SKR_DATA");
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
        Exec("UPDATE PACJENCI SET TEST_CWU = ?, DATA_CWU = ?",
             {p.sprawdzonyDzis ? Variant(std::string("1")) : Variant(),
              p.sprawdzonyDzis ? Variant::FromDateTime(At(2026, 3, 2, 7)) : Variant()});
        Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA, DOK_UBEZP_TYP_INSTYTUCJI) VALUES (800, ?, "
             "'I', 40, ?, ?)",
             {Variant(p.pacjent), Variant::FromDateTime(p.dzien), Variant(std::string(p.platnik))});
        obj_->dmPacjenci().Pacjenci.Close();
        obj_->dmPacjenci().PacjenciOtworz(p.pacjent);
        obj_->dmPobyty().PobytyOtworz(800);
        obj_->JestLoginEWUS = p.login;
        // No to the question: nothing is verified.
        auto pytania = std::make_shared<ScriptedInteraction>(std::vector<bool>{false});
        SetUserInteraction(pytania);
        obj_->EWUS_WIzbiePrzyjec();
        EXPECT_EQ(pytania->questions, p.pytania);
        EXPECT_TRUE(pytania->infos.empty() && pytania->errors.empty());
    }
}

} // namespace
