// The hospital's controller of the medical documentation over the hospital
// visit object, on a database made by the updater's scripts: the day's ward
// discharges, a row's ward stay opened by the ward's own opening (what was
// open closed, the ward doctor, dates and examination read) and the
// discharge summary's epicrisis from that examination.
#include "QelDates.h"
#include "QelFieldValues.h"
#include "QelOpenData.h"
#include "dHistoria.h"
#include "dPacjenci.h"
#include "dRuchSzpitalny.h"
#include "oSzpitalEDMObiektu.h"
#include "oSzpitala.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace qel;

namespace {

TDateTime At(int y, int m, int d, int h, int n = 0) { return EncodeDate(y, m, d) + EncodeTime(h, n, 0, 0); }

// Patient 1 in the stay 800 on the ward 42 from 1 March 2026 9:00 to 5 March
// 12:30 with the ward doctor 7; patient 2 is open at first.
class KontrolerSzpitala : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (1, 'Kowalska', 'Anna')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (2, 'Nowak', 'Jan')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (42, 'Oddział wewnętrzny', 'O')");
        Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA) VALUES (800, 1, 'S', 40, ?)",
             {Variant::FromDateTime(At(2026, 3, 1, 8))});
        Exec("INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, PACJENT, STAN, PRZ_DATA, WYP_DATA) VALUES (1, 800, 1, "
             "'Z', ?, ?)",
             {Variant::FromDateTime(At(2026, 3, 1, 8)), Variant::FromDateTime(At(2026, 3, 5, 12, 30))});
        Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ROK, ZAKLAD, NUMER, POWROT, PACJENT, STAN, PRZ_DATA, "
             "WYP_DATA, LEKARZ) VALUES (800, 1, 2026, 42, 5, 0, 1, 'Z', ?, ?, 7)",
             {Variant::FromDateTime(At(2026, 3, 1, 9)), Variant::FromDateTime(At(2026, 3, 5, 12, 30))});
        KontekstWizyty k;
        k.Variables = &variables_;
        szpital_ = std::make_unique<TobjSzpitala>(*system_, k);
        szpital_->SetState("ODDZIAL");
        szpital_->SetZaklad(42);
        szpital_->dmPacjenci().PacjenciOtworz(2);
        szpital_->UstawPacjentaPobytWizyte(2, 0, 0);
        kontroler_ = std::make_unique<p1::KontrolerSzpitalaObiektu>(*szpital_);
    }
    void TearDown() override
    {
        kontroler_.reset();
        szpital_.reset();
        RegisterDatabaseTest::TearDown();
    }
    void Badanie(const std::string& dane)
    {
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, DATA, TYP, RODZAJ, ILOSC, DANE) VALUES "
             "(900, 1, 800, 1, 42, ?, 'B', 'B', 1, ?)",
             {Variant::FromDateTime(At(2026, 3, 1, 9)), Variant(dane)});
    }
    // The ward discharges of 5 March, as the dialog's bulk page asks them.
    TQelClientDataSet& Wypisy()
    {
        TQelOpenDataObject filtr;
        const Variant dzien = Variant::FromDateTime(EncodeDate(2026, 3, 5));
        filtr.FieldByName("RuchOddzialuPoczatek").SetValue(dzien);
        filtr.FieldByName("RuchOddzialuKoniec").SetValue(dzien);
        filtr.FieldByName("RuchOddzialuZakres").SetAsInteger(2);
        filtr.FieldByName("RuchOddzialuZaklad").SetAsInteger(42);
        filtr.FieldByName("TrybWyboruPobytuOddzialu").SetAsInteger(0);
        filtr.FieldByName("LekarzProwadzacy").SetAsInteger(0);
        return kontroler_->OtworzWypisyOddzialu(filtr);
    }

    TQelParamList variables_;
    std::unique_ptr<TobjSzpitala> szpital_;
    std::unique_ptr<p1::KontrolerSzpitalaObiektu> kontroler_;
};

TEST_F(KontrolerSzpitala, ADischargeRowOpensItsWardStayThroughTheWardOpening)
{
    Badanie("[MEMDANE]\r\nWZROST=170\r\n");
    szpital_->UstawBadanie(std::make_unique<TdmHistoria>(*system_));
    TQelClientDataSet& wypisy = Wypisy();
    ASSERT_EQ(wypisy.RecordCount(), 1);
    kontroler_->OtworzPobytOddzialu(wypisy);
    // The patient of the row replaced the one open before.
    EXPECT_EQ(kontroler_->Pacjent(), 1);
    EXPECT_EQ(szpital_->Pobyt(), 800);
    EXPECT_EQ(szpital_->Wizyta(), 1);
    // The doctor's view: the ward doctor and the ward dates taken.
    EXPECT_EQ(szpital_->LekarzOddzialu, 7);
    EXPECT_EQ(szpital_->FieldByName("NaOddzialeOd").AsDateTime(), At(2026, 3, 1, 9));
    EXPECT_EQ(szpital_->FieldByName("NaOddzialeDo").AsDateTime(), At(2026, 3, 5, 12, 30));
    const p1::KontrolerSzpitalaEDM::WierszeZdarzenia w = kontroler_->Wiersze();
    ASSERT_TRUE(w.Ruch && w.Oddzial && w.Pobyt);
    EXPECT_EQ(w.Oddzial->RecordCount(), 1);
    EXPECT_EQ(w.Oddzial->FieldByName("WIZYTA").AsInteger(), 1);
    EXPECT_EQ(w.Pobyt->FieldByName("KLUCZ").AsInteger(), 800);
    const p1::KontrolerSzpitalaEDM::RuchSzpitalny r = kontroler_->BiezacyRuchSzpitalny();
    EXPECT_EQ(r.Pobyt + "|" + std::to_string(r.Przyjecie == At(2026, 3, 1, 8)) + "|" +
                  std::to_string(r.Wypis == At(2026, 3, 5, 12, 30)),
              "800|1|1");
    // Its examination found, none made.
    EXPECT_EQ(szpital_->dmBadanie()->Historia.FieldByName("KLUCZ").AsInteger(), 900);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM HISTORIA").AsInteger(), 1);
    // The list stays for the next row.
    EXPECT_TRUE(wypisy.Active());
    EXPECT_EQ(wypisy.RecordCount(), 1);
}

TEST_F(KontrolerSzpitala, TheEpicrisisIsTheWholeSectionOfTheExamination)
{
    struct Przypadek {
        const char* nazwa;
        bool modul;
        const char* dane;
        std::string epikryza;
    };
    const Przypadek przypadki[] = {
        {"the section of two lines", true,
         "[MEMDANE]\r\nWZROST=170\r\n[MEMDANE.EPIK]\r\nPrzyjęta z dusznością.\r\nWypisana w stanie dobrym.\r\n"
         "[MEMDANE.ZALECENIA]\r\nDieta\r\n",
         "Przyjęta z dusznością.\nWypisana w stanie dobrym."},
        {"an examination without the section", true, "[MEMDANE]\r\nWZROST=170\r\n", ""},
        {"no examination module", false, "[MEMDANE.EPIK]\r\nTekst\r\n", ""},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        Exec("DELETE FROM HISTORIA");
        Badanie(p.dane);
        szpital_->UstawBadanie(p.modul ? std::make_unique<TdmHistoria>(*system_) : nullptr);
        kontroler_->OtworzPobytOddzialu(Wypisy());
        EXPECT_EQ(kontroler_->Epikryza(), p.epikryza);
        kontroler_->ZamknijWszystko();
        EXPECT_EQ(szpital_->Pacjent(), 0);
    }
}

} // namespace
