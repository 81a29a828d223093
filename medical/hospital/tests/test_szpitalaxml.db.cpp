// The XML records of a hospital stay on the hospital visit object, on a
// database made by the updater's scripts: the doctor's-order record with its
// drug items and the procedure record, each as a whole text, the "Id" in
// registry form, "HistoriaChorobyXML" kept on a failure; the ward's history
// record whole, its discharge and statistical card by the discharge modes;
// the admission-room record's decision by the stay's kind and its drug
// administrations.
#include "oSzpitala.h"

#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelParamList.h"
#include "dHistoria.h"
#include "dSystem.h"
#include "support/CzasTestow.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>

using namespace qel;
using qel::test::At;

namespace {

// The text with its "Id" checked for the registry form and put as {ID}.
std::string BezId(const std::string& xml)
{
    // The pattern accepts braces around hexadecimal groups of 8, 4, 4, 4 and 12 digits, in either
    // letter case. Being static, it is compiled on the first call and shared by the later ones.
    static const std::regex id("Id=\"\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}\"");
    // EXPECT is used because ASSERT can't stand in a function that returns a value. When no "Id"
    // matches, the replacement below changes nothing, so the caller's comparison with {ID} fails
    // as well and the whole record is already in the log.
    EXPECT_TRUE(std::regex_search(xml, id)) << xml;
    return std::regex_replace(xml, id, "Id=\"{ID}\"");
}

// Patient 1 on the ward 42 (stay 800, ward visit 1, ward book 17/2026, main
// book 0/2026) with the ward doctor 7; the doctor's order 950 of that doctor
// with two drug items; the diagnostic procedure 970 done there.
class XMLOddzialu : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first: the Exec calls below write to its database, and system_,
        // which the tested object is built on, comes from it.
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, SYMBOL) VALUES (7, 'Lis', 'Ewa', '1234567')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, PLEC, DATAURODZENIA) VALUES (1, 'Kowalski', 'Jan', "
             "'80010112357', 'M', '1980-01-01')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL, GRUPA) VALUES (42, 'Oddział wewnętrzny', '4000', 'O')");
        // The stay names unit 40 as the place of registration, but this fixture has no such unit
        // row. The order and procedure records don't print the admission room, so only the derived
        // fixture adds it.
        Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA) VALUES (800, 1, 'S', 40, ?)",
             {Variant::FromDateTime(At(2026, 3, 1, 8))});
        Exec("INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, PACJENT, STAN, PRZ_DATA) VALUES (1, 800, 1, 'O', ?)",
             {Variant::FromDateTime(At(2026, 3, 1, 8))});
        // Unit 0 with number 0 is the main book entry. The zero is deliberate test data: it has to
        // come out as nr-w-ksiedze-glownej "0" and pelny-numer-ksiegi "0/2026", so a number of
        // zero must not be taken for a missing one.
        Exec("INSERT INTO NUMERYRUCHUSZPITALNEGO (KLUCZDANYCH, ROK, ZAKLAD, NUMER, NOWORODEK) VALUES (1, 2026, 0, 0, "
             "0)");
        // This row feeds the ward part of the common head: number 17 and year 2026 give "17/2026",
        // PRZ_DATA gives the 09:30 admission to the ward, and LEKARZ 7 leads to the doctor's name
        // and, through SYMBOL, to the licence number "1234567".
        Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ROK, ZAKLAD, NUMER, POWROT, PACJENT, STAN, PRZ_DATA, LEKARZ) "
             "VALUES (800, 1, 2026, 42, 17, 0, 1, 'O', ?, 7)",
             {Variant::FromDateTime(At(2026, 3, 1, 9, 30))});
        // The remarks hold characters with a meaning in XML. The record doesn't use entities for
        // them: a double quote becomes a backtick and the ampersand becomes " i ", so with its own
        // spaces around it two spaces stand on each side. WYK_DATA is printed as wazne-do without
        // the time, and DIETA '1' is looked up in RodzajeDiet.
        Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, POBYT, ZLC_ZAKLAD, ZLC_OSOBA, DATA, WYK_DATA, DIETA, "
             "OPISDIETY, UWAGI, UTWORZYL, UTWORZONO) VALUES (950, 1, 'F', 'D', 800, 42, 7, ?, ?, '1', 'bez soli', "
             "'Kontrola \"ciśnienia\" & tętna', 7, ?)",
             {Variant::FromDateTime(At(2026, 3, 2, 8)), Variant::FromDateTime(At(2026, 3, 6, 0)),
              Variant::FromDateTime(At(2026, 3, 2, 8, 5))});
        // This item has every optional column filled. The amount 1.5 is printed with two decimals
        // as "1.50", the codes P and D become captions, and the hours "08;14;20" are split at the
        // semicolons and looked up one by one.
        Exec("INSERT INTO POZ_ZLEC_LEKOW (POBYT, ZLECENIE, POZYCJA, NAZWAIOPIS, ILOSC, JM, DAWKOWANIE, PORA_PODANIA, "
             "GODZ_PODANIA, DROGA_PODANIA, DATA_OD) VALUES (800, 950, 1, 'Paracetamol 500 mg', 1.5, 'tabl.', "
             "'2 razy dziennie', 'P', '08;14;20', 'D', ?)",
             {Variant::FromDateTime(At(2026, 3, 2, 8))});
        // The opposite case, with the optional columns left null: their attributes are left out
        // and the element closes itself, while the amount 0 is still printed as "0.00". The angle
        // brackets in the name turn into the words " mniejsze " and " większe ", again with spaces
        // of their own.
        Exec("INSERT INTO POZ_ZLEC_LEKOW (POBYT, ZLECENIE, POZYCJA, NAZWAIOPIS, ILOSC, JM, DATA_OD) VALUES (800, 950, "
             "2, 'Heparyna <5000 j.>', 0, 'amp.', ?)",
             {Variant::FromDateTime(At(2026, 3, 2, 9))});
        // Order 951 gets no items on purpose. Its own record stops after the patient, and in the
        // ward's history record, which lists 950 and 952, it has no element at all.
        Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, POBYT, ZLC_ZAKLAD, ZLC_OSOBA, DATA) VALUES (951, 1, 'F', "
             "'D', 800, 42, 7, ?)",
             {Variant::FromDateTime(At(2026, 3, 3, 8))});
        // The key 601 links this entry to the history row below. MKPM is printed as kod-ICD9 and
        // TYP through the TypyProcedur section. The statistical card of the derived fixture also
        // shows this name next to the code 89.52.
        Exec("INSERT INTO PROCEDURY (KLUCZ, SYMBOL, NAZWA, MKPM, TYP) VALUES (601, 'EKG', 'Elektrokardiogram', "
             "'89.52', 'G')");
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, DATA, TYP, RODZAJ, ILOSC, PROCEDURA, "
             "OSOBA, UWAGI) VALUES (970, 1, 800, 1, 42, ?, 'D', 'B', 1, 601, 7, 'Rytm zatokowy')",
             {Variant::FromDateTime(At(2026, 3, 2, 10))});
        // Each section maps the codes stored in the rows to the captions expected in the records.
        // Hour 14 has an empty caption on purpose: it is skipped together with its separator, so
        // "08;14;20" gives "8:00, 20:00" and not a gap between two commas.
        params_.SetParamText("[RodzajeDiet]\r\n1=Dieta lekkostrawna\r\n[PoraPodaniaLeku]\r\nP=Po posiłku\r\n"
                             "[GodzPodaniaLekow]\r\n08=8:00\r\n14=\r\n20=20:00\r\n[DrogaPodaniaLeku]\r\nD=Doustnie\r\n"
                             "[Plec]\r\nM=Mężczyzna\r\n[TypyProcedur]\r\nG=Badanie diagnostyczne\r\n");
        // The context carries plain pointers to the fixture's own lists, so both lists have to
        // live as long as the object that receives it.
        KontekstWizyty k;
        k.Variables = &variables_;
        k.Params = &params_;
        obj_ = std::make_unique<TobjSzpitala>(*system_, k);
        // The object is put in the ward state with ward 42 before the stay is opened. The
        // arguments of the opening call match the rows above: patient 1, stay 800, ward 42, ward
        // visit 1.
        obj_->SetState("ODDZIAL");
        obj_->SetZaklad(42);
        obj_->FieldByName("OddzialSzpitala").SetAsInteger(42);
        obj_->OtwarciePobytuOddzialu(1, 800, 42, 1, false);
    }
    void TearDown() override
    {
        // The object was built on the base fixture's system_, so it is destroyed before the base
        // takes its part down. Swapping the two lines would leave it alive over a system that is
        // already gone.
        obj_.reset();
        RegisterDatabaseTest::TearDown();
    }
    // Members are destroyed in reverse order of declaration, so keeping both lists above obj_
    // means that the object goes first even if TearDown has not reset it.
    TQelParamList variables_;
    TQelParamList params_;
    std::unique_ptr<TobjSzpitala> obj_;
};

// The attributes shared by the order record and the procedure record, in their exact order, since
// the tests compare whole texts. There is no space at the start and no closing bracket at the end:
// the caller supplies both. The ward's history record can't reuse it, because there the
// admission-room attributes stand between "Id" and the ward's name.
const std::string kGlowa =
    "Id=\"{ID}\" oddzial-szpitala=\"Oddział wewnętrzny\" kod-VIII-oddzialu=\"4000\" "
    "data-przyjecia-na-oddzial=\"2026-03-01 09:30\" rok-ksiegi-glownej=\"2026\" nr-w-ksiedze-glownej=\"0\" "
    "pelny-numer-ksiegi=\"0/2026\" rok-ksiegi-oddzialu=\"2026\" nr-w-ksiedze-oddzialu=\"17\" "
    "pelny-numer-oddzialu=\"17/2026\" lekarz-prowadzacy=\"Lis Ewa\" nr-prawa-wyk-zawodu-lekarza=\"1234567\"";
// The indent and the line break are part of the value, so it can be joined straight after the
// root's start tag. The sex code M is expected as its caption from the Plec section.
const std::string kPacjent =
    "  <pacjent nazwisko=\"Kowalski\" imie=\"Jan\" pesel=\"80010112357\" plec=\"Mężczyzna\" data-urodz=\"1980-01-01\"/>\n";

TEST_F(XMLOddzialu, TheDoctorsOrderWithItsDrugItems)
{
    const std::string xml = obj_->UtworzXMLZleceniaLekarskiego(nullptr, 950);
    EXPECT_EQ(BezId(xml),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<historia-choroby-zlecenie-lekarskie " + kGlowa + ">\n" + kPacjent +
              "  <zlecenie-lekarskie data=\"2026-03-02 08:00\" wazne-do=\"2026-03-06\" lekarz=\"Lis Ewa\" "
              "dieta=\"Dieta lekkostrawna\" opis-diety=\"bez soli\" Utworzenie=\"2026-03-02 08:05 : Lis Ewa\">\n"
              "    <uwagi>Kontrola `ciśnienia`  i  tętna</uwagi>\n"
              "    <pozycja-zlecenia nazwa=\"Paracetamol 500 mg\" dawka=\"1.50\" JM=\"tabl.\" "
              "pora-podania=\"Po posiłku\" godzina-podania=\"8:00, 20:00\" droga-podania=\"Doustnie\">\n"
              "      <dawkowanie-opis>2 razy dziennie</dawkowanie-opis>\n"
              "    </pozycja-zlecenia>\n"
              "    <pozycja-zlecenia nazwa=\"Heparyna  mniejsze 5000 j. większe \" dawka=\"0.00\" JM=\"amp.\"/>\n"
              "  </zlecenie-lekarskie>\n"
              "</historia-choroby-zlecenie-lekarskie>\n");
    // This compares the text as returned, with its real "Id" and not the {ID} form. It therefore
    // also shows that the field holds this very record and not one generated a second time under
    // another identifier.
    EXPECT_EQ(obj_->FieldByName("HistoriaChorobyXML").AsString(), xml);
    // An order without drug items: the head and the patient only.
    EXPECT_EQ(BezId(obj_->UtworzXMLZleceniaLekarskiego(nullptr, 951)),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<historia-choroby-zlecenie-lekarskie " + kGlowa + ">\n" + kPacjent +
              "</historia-choroby-zlecenie-lekarskie>\n");
}

TEST_F(XMLOddzialu, TheProcedureRecordAndAFailureKeepsTheLastRecord)
{
    const std::string xml = obj_->UtworzXMLProceduryOddzialu(nullptr, 970, nullptr);
    EXPECT_EQ(BezId(xml),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<historia-choroby-procedura " + kGlowa + ">\n" + kPacjent +
              "  <Procedura kod-ICD9=\"89.52\" symbol=\"EKG\" nazwa=\"Elektrokardiogram\" "
              "data-wykonania=\"2026-03-02 10:00\" miejsce-wykonania=\"Oddział wewnętrzny\" wykonujacy=\"Lis Ewa\" "
              "typ-procedury=\"Badanie diagnostyczne\" ilosc=\"1\">\n"
              "    <opis-procedury>Rytm zatokowy</opis-procedury>\n"
              "  </Procedura>\n"
              "</historia-choroby-procedura>\n");
    EXPECT_EQ(obj_->FieldByName("HistoriaChorobyXML").AsString(), xml);
    std::string blad;
    try {
        // No history row has the key 999, so the call has to throw.
        obj_->UtworzXMLProceduryOddzialu(nullptr, 999, nullptr);
    } catch (const Error& e) {
        blad = e.what();
    }
    // If nothing was thrown, blad is still empty and this comparison fails, which is why the try
    // block needs no explicit failure after the call.
    EXPECT_EQ(blad, "Brak procedury 999 w historii pobytu");
    // The field must still hold the record of procedure 970, "Id" included. A change that clears
    // or fills the field before the new record is complete would break this.
    EXPECT_EQ(obj_->FieldByName("HistoriaChorobyXML").AsString(), xml);
}

// The ward's forms and the fill of the ward stay for its history record: the
// hospital discharge, two passes (the second not back yet), one doctor's
// observation and one nurse entry through the unit's form sets, a second
// order with a drug item, the information card and the statistical card.
class XMLHistoriiOddzialu : public XMLOddzialu {
protected:
    void SetUp() override
    {
        // The base part already opens the stay. The rows written after it are therefore picked up
        // only by the reopening at the end of this method.
        XMLOddzialu::SetUp();
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL, GRUPA) VALUES (40, 'Izba przyjęć', '1000', 'I')");
        // The two set names start a chain that ends in the record. For the doctor: OBSW leads to
        // form 1, its field to concept 1 with IDENT BOL, and that is the key read from the MEMDANE
        // section of the entry. The element takes the form's NAZWA and the attribute the concept's
        // NAZWA, which gives Ocena with Bol "umiarkowany". PIEL leads the same way through form 2
        // to Skora with Odlezyny "brak".
        Exec("UPDATE ZAKLADY SET ZESTAWOBS = 'OBSW', ZESTAWPIEL = 'PIEL' WHERE KLUCZ = 42");
        Exec("INSERT INTO FORMATKI (KLUCZ, IDENT, NAZWA) VALUES (1, 'OCENA', 'Ocena')");
        Exec("INSERT INTO FORMATKI (KLUCZ, IDENT, NAZWA) VALUES (2, 'SKORA', 'Skora')");
        Exec("INSERT INTO POJECIA (KLUCZ, IDENT, NAZWA, TYPWARTOSCI) VALUES (1, 'BOL', 'Bol', 'C')");
        Exec("INSERT INTO POJECIA (KLUCZ, IDENT, NAZWA, TYPWARTOSCI) VALUES (2, 'ODLEZ', 'Odlezyny', 'C')");
        Exec("INSERT INTO POLA (FORMATKA, POJECIE) VALUES (1, 1)");
        Exec("INSERT INTO POLA (FORMATKA, POJECIE) VALUES (2, 2)");
        Exec("INSERT INTO ZESTAWY (ZESTAW, FORMATKA) VALUES ('OBSW', 1)");
        Exec("INSERT INTO ZESTAWY (ZESTAW, FORMATKA) VALUES ('PIEL', 2)");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (8, 'Nowak', 'Anna')");
        Exec("UPDATE POBYTY SET ZGL_TRYB = '3' WHERE KLUCZ = 800");
        // The hospital's discharge mode '2' is the same as the ward's mode set below. This
        // equality is what brings efekty-leczenia, tryb-hospitalizacji and
        // charakter-hospitalizacji into the record; the first comes from the Medyczne section of
        // DANE, the other two from TRYB and CHARAKTER.
        Exec("UPDATE DANERUCHUSZPITALNEGO SET WYP_DATA = ?, WYP_TRYB = '2', TRYB = 1, CHARAKTER = 2, DANE = ? "
             "WHERE KLUCZ = 1",
             {Variant::FromDateTime(At(2026, 3, 9, 12)), Variant(std::string("[Medyczne]\r\nEfektyLeczenia=1\r\n"))});
        // There is one ward visit in the database, so no WHERE is needed. DANE feeds two cards:
        // sections that begin with "Inne." become elements of the information card named by the
        // rest of the section name, and Rozpoznanie.Wypisowe becomes the description on the
        // statistical card. The text for DOD_SWIADCZENIE, "Transport pacjenta", comes from none of
        // the parameter sections set here.
        Exec("UPDATE RUCHODDZIALOWY SET WYP_TRYB = '2', WYP_SWIADCZ = '1', GL_SWIADCZENIE = '3', "
             "DOD_SWIADCZENIE = '4.23', TRANSPORT_CEL = '1', KODSWIADCZMZ = '11', CHOROBAZAS1 = 'J18', "
             "CHOROBAWSP1 = 'I10', PROCEDURY1 = '89.52', UTWORZYL = 7, UTWORZONO = ?, DANE = ?",
             {Variant::FromDateTime(At(2026, 3, 1, 9, 35)),
              Variant(std::string("[Inne.Rozpoznanie]\r\nZapalenie płuc\r\n[Inne.Zalecenia]\r\nKontrola & RTG\r\n"
                                  "[Rozpoznanie.Wypisowe]\r\nZapalenie płuc prawostronne\r\n"))});
        // This pass has an actual return, so DATA_DO is printed as Powrot and the planned return,
        // 20:00, is left out.
        Exec("INSERT INTO PRZEPUSTKIODDZIALU (KLUCZ, POBYT, ZAKLAD, WIZYTA, DATA_OD, DATA_DO, DO_KIEDY) VALUES (1, "
             "800, 42, 1, ?, ?, ?)",
             {Variant::FromDateTime(At(2026, 3, 4, 16)), Variant::FromDateTime(At(2026, 3, 5, 18)),
              Variant::FromDateTime(At(2026, 3, 5, 20))});
        // Without DATA_DO the planned return is printed instead, as Planowany-powrot. The Lp
        // numbers 1 and 2 follow the order of leaving.
        Exec("INSERT INTO PRZEPUSTKIODDZIALU (KLUCZ, POBYT, ZAKLAD, WIZYTA, DATA_OD, DO_KIEDY) VALUES (2, 800, 42, "
             "1, ?, ?)",
             {Variant::FromDateTime(At(2026, 3, 7, 16)), Variant::FromDateTime(At(2026, 3, 8, 20))});
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, DATA, TYP, RODZAJ, OSOBA, UWAGI, DANE, "
             "UTWORZYL, UTWORZONO) VALUES (980, 1, 800, 1, 42, ?, 'S', 'S', 7, 'Stan dobry', ?, 7, ?)",
             {Variant::FromDateTime(At(2026, 3, 3, 9)), Variant(std::string("[MEMDANE]\r\nBOL=umiarkowany\r\n")),
              Variant::FromDateTime(At(2026, 3, 3, 9, 10))});
        // The nurse entry shows how its measurements are printed: 36.6 becomes "36.60", the two
        // pressure values are joined as "120/80", and the pulse and body weight, which are not in
        // the section, still appear as "0.00". It has no creator, so unlike the doctor's
        // observation it gets no Utworzenie.
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, DATA, TYP, RODZAJ, OSOBA, UWAGI, DANE) "
             "VALUES (981, 1, 800, 1, 42, ?, 'C', 'C', 8, 'Pomiar rano', ?)",
             {Variant::FromDateTime(At(2026, 3, 3, 6)),
              Variant(std::string("[KartaGoraczkowa]\r\nCieplotaCiala=36.6\r\nCisnienie1=120\r\nCisnienie2=80\r\n"
                                  "Dieta=1\r\nStolec=prawidłowy\r\n[MEMDANE]\r\nODLEZ=brak\r\n"))});
        Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, POBYT, ZLC_ZAKLAD, ZLC_OSOBA, DATA) VALUES (952, 1, 'F', "
             "'D', 800, 42, 7, ?)",
             {Variant::FromDateTime(At(2026, 3, 4, 8))});
        Exec("INSERT INTO POZ_ZLEC_LEKOW (POBYT, ZLECENIE, POZYCJA, NAZWAIOPIS, ILOSC, JM, DATA_OD) VALUES (800, 952, "
             "1, 'Ketonal', 2, 'amp.', ?)",
             {Variant::FromDateTime(At(2026, 3, 4, 8))});
        // SetParamText is given the old text together with the new sections, so that the captions
        // of the base fixture stay available. The old text ends with a line break, so the first
        // new section header starts on a line of its own.
        params_.SetParamText(params_.ParamText() +
                             "[TrybZgloszenia2002]\r\n3=nagły\r\n[TrybWypisuMz2002Oddzial]\r\n2=do domu\r\n"
                             "[TypySwiadczen]\r\n1=hospitalizacja\r\n[TypyGlSwiadczenOddzialu]\r\n3=leczenie\r\n"
                             "[TransportCel]\r\n1=do domu\r\n[KodSwiadczMZ]\r\n11=porada\r\n[EfektyLeczenia]\r\n"
                             "1=poprawa\r\n[TrybHospitalizacjiNFZ]\r\n1=nagły\r\n[CharakterHospitalizacjiNFZ]\r\n"
                             "2=pilny\r\n[TerminZgonu]\r\n1=do 48 godzin\r\n[TakNie]\r\nT=Tak\r\nN=Nie\r\n");
        Otworz();
    }
    void Otworz()
    {
        // The stay is closed and opened again so that the object reads the rows as they are now.
        // Call this after each change of the stay's data and before building a record; otherwise
        // the record may be made from what was loaded earlier.
        obj_->ZamknijWszystko();
        obj_->OtwarciePobytuOddzialu(1, 800, 42, 1, false);
    }
};

TEST_F(XMLHistoriiOddzialu, TheWardsHistoryRecord)
{
    const std::string xml = obj_->UtworzXMLOddzialu(nullptr);
    // The whole text is compared, so the order of the sections counts too: the passes come before
    // the patient and the statistical card is last. The patient's examination keeps an empty
    // element although it has no content. The orders and procedures stand one level deeper here
    // than in their own records, hence the two extra spaces of indent.
    EXPECT_EQ(BezId(xml),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<historia-choroby-oddzialu-szpitalnego Id=\"{ID}\" izba-przyjec=\"Izba przyjęć\" "
              "tryb-przyjecia-do-szpitala=\"nagły\" data-przyjecia-do-szpitala=\"2026-03-01 08:00\" "
              "oddzial-szpitala=\"Oddział wewnętrzny\" kod-VIII-oddzialu=\"4000\" "
              "data-przyjecia-na-oddzial=\"2026-03-01 09:30\" rok-ksiegi-glownej=\"2026\" "
              "nr-w-ksiedze-glownej=\"0\" pelny-numer-ksiegi=\"0/2026\" rok-ksiegi-oddzialu=\"2026\" "
              "nr-w-ksiedze-oddzialu=\"17\" pelny-numer-oddzialu=\"17/2026\" lekarz-prowadzacy=\"Lis Ewa\" "
              "nr-prawa-wyk-zawodu-lekarza=\"1234567\" data-wypisu=\"2026-03-09 12:00\" tryb-wypisu=\"do domu\" "
              "swiadczenie=\"hospitalizacja\" swiadczenie-NFZ=\"leczenie\" swiadczenie-dodatkowe=\"Transport "
              "pacjenta\" cel-transportu=\"do domu\" swiadczenie-MZ=\"porada\" efekty-leczenia=\"poprawa\" "
              "tryb-hospitalizacji=\"nagły\" charakter-hospitalizacji=\"pilny\" Utworzenie=\"2026-03-01 09:35 : "
              "Lis Ewa\">\n"
              "  <Przepustki>\n"
              "    <Przepustka Lp=\"1\" Wyjscie=\"2026-03-04 16:00\" Powrot=\"2026-03-05 18:00\"/>\n"
              "    <Przepustka Lp=\"2\" Wyjscie=\"2026-03-07 16:00\" Planowany-powrot=\"2026-03-08 20:00\"/>\n"
              "  </Przepustki>\n"
              "  <pacjent nazwisko=\"Kowalski\" imie=\"Jan\" pesel=\"80010112357\" plec=\"Mężczyzna\" "
              "data-urodz=\"1980-01-01\"/>\n"
              "  <badanie-pacjenta/>\n"
              "  <Wykonane-obserwacje>\n"
              "    <Obserwacja data=\"2026-03-03 09:00\" lekarz=\"Lis Ewa\" Utworzenie=\"2026-03-03 09:10 : Lis "
              "Ewa\">\n"
              "      <tresc-obserwacji>Stan dobry</tresc-obserwacji>\n"
              "      <Ocena Bol=\"umiarkowany\"/>\n"
              "    </Obserwacja>\n"
              "  </Wykonane-obserwacje>\n"
              "  <Obserwacje-i-dzialania-pielegniarki>\n"
              "    <Obserwacja-dzialanie data=\"2026-03-03 06:00\" pielegniarka=\"Nowak Anna\" "
              "Cieplota-ciala=\"36.60\" Tetno=\"0.00\" Cisnienie=\"120/80\" Ciezar-ciala=\"0.00\" dieta=\"Dieta "
              "lekkostrawna\" Stolec=\"prawidłowy\">\n"
              "      <tresc-obserwacji-dzialania>Pomiar rano</tresc-obserwacji-dzialania>\n"
              "      <Skora Odlezyny=\"brak\"/>\n"
              "    </Obserwacja-dzialanie>\n"
              "  </Obserwacje-i-dzialania-pielegniarki>\n"
              "  <zlecenia-lekarskie>\n"
              "    <zlecenie-lekarskie data=\"2026-03-02 08:00\" wazne-do=\"2026-03-06\" lekarz=\"Lis Ewa\" "
              "dieta=\"Dieta lekkostrawna\" opis-diety=\"bez soli\" Utworzenie=\"2026-03-02 08:05 : Lis Ewa\">\n"
              "      <uwagi>Kontrola `ciśnienia`  i  tętna</uwagi>\n"
              "      <pozycja-zlecenia nazwa=\"Paracetamol 500 mg\" dawka=\"1.50\" JM=\"tabl.\" pora-podania=\"Po "
              "posiłku\" godzina-podania=\"8:00, 20:00\" droga-podania=\"Doustnie\">\n"
              "        <dawkowanie-opis>2 razy dziennie</dawkowanie-opis>\n"
              "      </pozycja-zlecenia>\n"
              "      <pozycja-zlecenia nazwa=\"Heparyna  mniejsze 5000 j. większe \" dawka=\"0.00\" JM=\"amp.\"/>\n"
              "    </zlecenie-lekarskie>\n"
              "    <zlecenie-lekarskie data=\"2026-03-04 08:00\" lekarz=\"Lis Ewa\">\n"
              "      <pozycja-zlecenia nazwa=\"Ketonal\" dawka=\"2.00\" JM=\"amp.\"/>\n"
              "    </zlecenie-lekarskie>\n"
              "  </zlecenia-lekarskie>\n"
              "  <Wykonane-procedury>\n"
              "    <Procedura kod-ICD9=\"89.52\" symbol=\"EKG\" nazwa=\"Elektrokardiogram\" "
              "data-wykonania=\"2026-03-02 10:00\" miejsce-wykonania=\"Oddział wewnętrzny\" wykonujacy=\"Lis Ewa\" "
              "typ-procedury=\"Badanie diagnostyczne\" ilosc=\"1\">\n"
              "      <opis-procedury>Rytm zatokowy</opis-procedury>\n"
              "    </Procedura>\n"
              "  </Wykonane-procedury>\n"
              "  <karta-informacyjna Utworzenie=\"2026-03-01 09:35 : Lis Ewa\">\n"
              "    <Rozpoznanie>Zapalenie płuc</Rozpoznanie>\n"
              "    <Zalecenia>Kontrola  i  RTG</Zalecenia>\n"
              "  </karta-informacyjna>\n"
              "  <karta-statystyczna Choroba-zasadnicza=\"J18\" Choroba_wspolistniejaca-1=\"I10\" "
              "procedura-1=\"89.52 : Elektrokardiogram\">\n"
              "    <Rozpoznanie-opis>Zapalenie płuc prawostronne</Rozpoznanie-opis>\n"
              "  </karta-statystyczna>\n"
              "</historia-choroby-oddzialu-szpitalnego>\n");
    EXPECT_EQ(obj_->FieldByName("HistoriaChorobyXML").AsString(), xml);
}

// The effects of the treatment only on the ward the hospital discharge was
// made from, the death only for a discharge by death, an empty discharge date
// left out.
TEST_F(XMLHistoriiOddzialu, TheDischargeAndTheDeathOnTheStatisticalCard)
{
    Exec("UPDATE PACJENCI SET DATAZGONU = ? WHERE KLUCZ = 1", {Variant::FromDateTime(At(2026, 3, 9, 11, 40))});
    // The causes of death are set for all four cases, as is the Zgon section written in the loop.
    // The first three cases thus show that the data alone put nothing about death on the card;
    // only the discharge by death, mode 9, does.
    Exec("UPDATE RUCHODDZIALOWY SET PRZZGONU1 = 'J18', PRZZGONUSEK = 'I21'");
    const std::string karta = "  <karta-statystyczna Choroba-zasadnicza=\"J18\" Choroba_wspolistniejaca-1=\"I10\" "
                              "procedura-1=\"89.52 : Elektrokardiogram\"";
    const std::string opis = ">\n    <Rozpoznanie-opis>Zapalenie płuc prawostronne</Rozpoznanie-opis>\n"
                             "  </karta-statystyczna>\n";
    // One case is the ward's mode, the hospital's mode with an empty text for null, and whether
    // the hospital has a discharge date. Despite its name, wypisIEfekty holds just the date and
    // mode attributes; the effects are compared separately against efekty.
    struct Przypadek {
        const char* oddzial;
        const char* szpital;
        bool wypis;
        std::string wypisIEfekty;
        std::string kartaStatystyczna;
    };
    const std::string efekty = " efekty-leczenia=\"poprawa\" tryb-hospitalizacji=\"nagły\" "
                               "charakter-hospitalizacji=\"pilny\"";
    // The date comes from the hospital's row and the mode from the ward's, so each can appear
    // without the other. Modes O and 9 have no caption in TrybWypisuMz2002Oddzial, and then
    // tryb-wypisu is left out. In the last case the codes 1 and N are expected as "do 48 godzin"
    // and "Nie".
    const Przypadek przypadki[] = {
        {"2", "2", true, " data-wypisu=\"2026-03-09 12:00\" tryb-wypisu=\"do domu\"", karta + opis},
        {"O", "1", true, " data-wypisu=\"2026-03-09 12:00\"", karta + opis},
        {"2", "", false, " tryb-wypisu=\"do domu\"", karta + opis},
        {"9", "9", true, " data-wypisu=\"2026-03-09 12:00\"",
         karta + " data-zgonu=\"2026-03-09 11:40\" termin-zgonu=\"do 48 godzin\" autopsja=\"Nie\" "
                 "bezposrednia-przyczyna-zgonu=\"J18\" przyczyna-zgonu-po-sekcji=\"I21\"" + opis},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(std::string(p.oddzial) + "/" + p.szpital);
        // DANE is replaced whole, so the "Inne." sections of the fixture are gone during this
        // test. That is no problem here, because the information card is not among the parts
        // compared.
        Exec("UPDATE RUCHODDZIALOWY SET WYP_TRYB = ?, DANE = ?",
             {Variant(std::string(p.oddzial)),
              Variant(std::string("[Rozpoznanie.Wypisowe]\r\nZapalenie płuc prawostronne\r\n[Zgon]\r\nTerminZgonu=1\r\n"
                                  "Autopsja=N\r\n"))});
        // An empty mode and a missing date are written as null through an empty Variant, not as an
        // empty text or a zero date.
        Exec("UPDATE DANERUCHUSZPITALNEGO SET WYP_TRYB = ?, WYP_DATA = ?",
             {std::string(p.szpital).empty() ? Variant() : Variant(std::string(p.szpital)),
              p.wypis ? Variant::FromDateTime(At(2026, 3, 9, 12)) : Variant()});
        Otworz();
        const std::string xml = BezId(obj_->UtworzXMLOddzialu(nullptr));
        // The 38 is the length of the searched attribute with its leading space, so a points just
        // behind it, where the discharge attributes begin if there are any. A change to the
        // licence number in the fixture needs a new length here.
        const std::size_t a = xml.find(" nr-prawa-wyk-zawodu-lekarza=\"1234567\"") + 38;
        // The equals sign in the searched text matters: it keeps the search from stopping at
        // swiadczenie-NFZ or swiadczenie-MZ. With neither date nor mode printed, the slice from a
        // to b would be empty.
        const std::size_t b = xml.find(" swiadczenie=", a);
        // One side is a std::string, so the texts are compared and not the pointers. The result is
        // true for 2/2 and 9/9, and false for O/1 and for 2 with an empty hospital mode.
        const bool zEfektami = std::string(p.oddzial) == p.szpital;
        EXPECT_EQ(xml.substr(a, b - a), p.wypisIEfekty);
        // The searched attribute is 24 characters long. What stands between its end and Utworzenie
        // is either the three attributes in efekty or nothing, so an unexpected attribute in that
        // place fails the test as well.
        const std::size_t c = xml.find(" swiadczenie-MZ=\"porada\"", b) + 24;
        EXPECT_EQ(xml.substr(c, xml.find(" Utworzenie=", c) - c), zEfektami ? efekty : "");
        const std::size_t k = xml.find("  <karta-statystyczna");
        // The statistical card is the last element of the root, so the slice runs to the end of
        // the record and the root's end tag is added to the expected text.
        EXPECT_EQ(xml.substr(k), p.kartaStatystyczna + "</historia-choroby-oddzialu-szpitalnego>\n");
    }
}

} // namespace

namespace {

// The admission room 40 on 2 March 2026: patient 1 received by 5 in the
// stay 800, whose kind each case sets.
class XMLIzby : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, SYMBOL) VALUES (5, 'Zych', 'Ewa', '7654321')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, PLEC, DATAURODZENIA) VALUES (1, 'Kowalski', 'Jan', "
             "'80010112357', 'M', '1980-01-01')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL, GRUPA) VALUES (40, 'Izba przyjęć', '1000', 'I')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL, GRUPA) VALUES (42, 'Oddział wewnętrzny', '4000', 'O')");
        // The captions this record needs are fewer than on the ward. The unit code "tab" is used
        // by the drug test, and KodSwiadczMZ is present although the refused stay has no codes to
        // look up in it.
        params_.SetParamText("[TrybZgloszenia2002]\r\n3=nagły\r\n[TakNie]\r\nT=Tak\r\nN=Nie\r\n"
                             "[KodSwiadczMZ]\r\n11=porada\r\n[PodstawaSwiadczeniaDozodoru]\r\nS=skierowanie\r\n"
                             "[Plec]\r\nM=Mężczyzna\r\n[JednostkiMiaryLekow]\r\ntab=tabletka\r\n");
        KontekstWizyty k;
        k.Variables = &variables_;
        k.Params = &params_;
        obj_ = std::make_unique<TobjSzpitala>(*system_, k);
        // Here the object works in the admission-room state for unit 40. No stay is opened yet,
        // because each test first writes its own.
        obj_->SetState("IZBAPRZYJEC");
        obj_->SetZaklad(40);
        obj_->FieldByName("IzbaPrzyjec").SetAsInteger(40);
    }
    void TearDown() override
    {
        obj_.reset();
        RegisterDatabaseTest::TearDown();
    }
    // The root element's start tag of the record, its "Id" checked and put as
    // {ID}.
    static std::string Korzen(const std::string& xml)
    {
        const std::string bez = BezId(xml);
        // The search starts at the root's name to pass over the XML declaration, which has a
        // closing bracket of its own. The first bracket after that ends the start tag, as long as
        // no attribute value contains one; the order test shows the object writing that character
        // as a word.
        const std::size_t a = bez.find("<historia"), b = bez.find('>', a);
        return bez.substr(a, b - a + 1);
    }

    TQelParamList variables_;
    TQelParamList params_;
    std::unique_ptr<TobjSzpitala> obj_;
};

// The decision attributes by the stay's kind: none for an undecided stay,
// the admission with both books and the ward, the refusal with its service
// codes joined even when blank, the waiting list from the admission order.
TEST_F(XMLIzby, TheDecisionByTheStaysKind)
{
    // The part common to all kinds, left without its closing bracket so that each case can add its
    // decision attributes. PRZYJECIE_62 'N' is expected through the TakNie section as "Nie".
    const std::string glowa = "<historia-choroby-w-izbie-przyjec Id=\"{ID}\" izba-przyjec=\"Izba przyjęć\" "
                              "tryb-przyjecia=\"nagły\" data-przyjecia=\"2026-03-02 10:00\" przyjecie-art-62=\"Nie\" "
                              "przyjmuje=\"Zych Ewa\" nr-prawa-wyk-zawodu=\"7654321\"";
    struct Przypadek {
        const char* rodzaj;
        std::string korzen;
    };
    // The registration number 14 is written for every kind but expected only for the refusal, as
    // its book number. For the admitted stay the ward visit gives the ward's name and code, while
    // its own book number 3 does not reach the root. In the waiting-list case 'T' stays a bare
    // code, not the caption "Tak", and both dates are printed without their times.
    const Przypadek przypadki[] = {
        {"I", glowa + ">"},
        {"S", glowa + " decyzja=\"Przyjęcie do szpitala\" decydent=\"Zych Ewa\" rok-ksiegi-glownej=\"2026\" "
                      "nr-w-ksiedze-glownej=\"0\" pelny-numer-ksiegi=\"0/2026\" na-oddzial=\"Oddział wewnętrzny\" "
                      "kod-VIII-oddzialu=\"4000\">"},
        {"D", glowa + " decyzja=\"Odmowa przyjęcia\" rok-ksiegi-odmow=\"2026\" nr-w-ksiedze-odmow=\"14\" "
                      "kod-MZ=\" : \" kod-MZ3=\" : \">"},
        {"O", glowa + " decyzja=\"Wpis do kolejki oczekujących\" wpis-do-kolejki=\"2026-03-02\" "
                      "wpis-w-kolejce-NFZ=\"T\" wpis-przypadek-NFZ=\"1\" wpis-na-kiedy=\"2026-04-20\" "
                      "wpis-nr-kolejki=\"12\" wpis-rozpoznanie=\"K80\" wpis-na-oddzial=\"Oddział wewnętrzny\">"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.rodzaj);
        // Each case uses the stay key 800 again, so what the previous one wrote must go, or the
        // ward visit of the admitted stay would still be there for the refusal. Rows that refer to
        // the stay are deleted before the stay itself.
        Exec("DELETE FROM ZLECENIA");
        Exec("DELETE FROM RUCHODDZIALOWY");
        Exec("DELETE FROM NUMERYRUCHUSZPITALNEGO");
        Exec("DELETE FROM DANERUCHUSZPITALNEGO");
        Exec("DELETE FROM POBYTY");
        Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_OSOBA, ZGL_DATA, ZGL_TRYB, ZGL_ROK, "
             "ZGL_NUMER, PRZYJECIE_62) VALUES (800, 1, ?, 40, 5, ?, '3', 2026, 14, 'N')",
             {Variant(std::string(p.rodzaj)), Variant::FromDateTime(At(2026, 3, 2, 10))});
        if (std::string(p.rodzaj) == "S") {
            Exec("INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, PACJENT, STAN, PRZ_DATA, PRZ_OSOBA) VALUES (1, 800, "
                 "1, 'O', ?, 5)",
                 {Variant::FromDateTime(At(2026, 3, 2, 10))});
            Exec("INSERT INTO NUMERYRUCHUSZPITALNEGO (KLUCZDANYCH, ROK, ZAKLAD, NUMER, NOWORODEK) VALUES (1, 2026, 0, "
                 "0, 0)");
            Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ROK, ZAKLAD, NUMER, POWROT, PACJENT, STAN, PRZ_DATA) "
                 "VALUES (800, 1, 2026, 42, 3, 0, 1, 'O', ?)",
                 {Variant::FromDateTime(At(2026, 3, 2, 11))});
        }
        // The waiting-list attributes come from this order: WYK_ZAKLAD 42 gives the target ward,
        // NA_KIEDY the planned day and CHOROBA the diagnosis. ZLC_ZAKLAD is the admission room
        // that ordered it.
        if (std::string(p.rodzaj) == "O")
            Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, POBYT, ZLC_ZAKLAD, WYK_ZAKLAD, DATA, NA_KIEDY, "
                 "NR_KOLEJKI, W_KOLEJCE, PRZYPADEK, CHOROBA) VALUES (901, 1, 'C', 'D', 800, 40, 42, ?, ?, 12, 'T', "
                 "'1', 'K80')",
                 {Variant::FromDateTime(At(2026, 3, 2, 10, 30)), Variant::FromDateTime(At(2026, 4, 20, 8))});
        obj_->OtwarciePobytuIzbyPrzyjec(1, 800);
        const std::string xml = obj_->UtworzXMLIzbyPrzyjec(nullptr);
        EXPECT_EQ(Korzen(xml), p.korzen);
        // The whole record of the admitted stay: without referral, diagnoses,
        // examination editor, administrations, procedures, prescriptions,
        // sick leave, documents or orders their elements stay empty or out.
        if (std::string(p.rodzaj) == "S") {
            EXPECT_EQ(BezId(xml), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + p.korzen +
                                              "\n  <pacjent nazwisko=\"Kowalski\" imie=\"Jan\" pesel=\"80010112357\" "
                                              "plec=\"Mężczyzna\" data-urodz=\"1980-01-01\"/>\n"
                                              "  <skierowanie/>\n  <rozpoznanie/>\n  <badanie-pacjenta/>\n"
                                              "</historia-choroby-w-izbie-przyjec>\n");
        }
        // The stay is closed before the next pass deletes and rewrites its rows, so that every
        // case is read afresh from the database.
        obj_->ZamknijWszystko();
    }
}

// Two administrations of three drugs each in the admission room: one
// "Podanie-lekow" each, by whom and when, with its three items.
TEST_F(XMLIzby, TheDrugAdministrationsOfTheStay)
{
    Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_OSOBA, ZGL_DATA) VALUES (800, 1, 'I', 40, 5, ?)",
         {Variant::FromDateTime(At(2026, 3, 2, 10))});
    // One number serves as the key of the index entry, the product and the stock row of a drug,
    // which lets the loop further down use it for both WMAGAZYNIE and MATERIAL. The expected name
    // joins the product's trade name and maker with a comma, and the unit "tab" becomes
    // "tabletka".
    for (const auto& [klucz, nazwa] : std::vector<std::pair<int, const char*>>{
             {1, "Paracetamol"}, {2, "Ketonal"}, {3, "Pyralgina"}})
    {
        Exec("INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, NAZWA, JM) VALUES (?, 'L', 'P', ?, 'tab')",
             {Variant(klucz), Variant(std::string(nazwa))});
        Exec("INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA, PRODUCENT, VAT, POSTAC) VALUES (?, ?, ?, "
             "'Polfa', 'A', 'tabletki')",
             {Variant(klucz), Variant(klucz), Variant(std::string(nazwa) + " 500 mg")});
        Exec("INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, ILOSC, WARTOSC, CENA) VALUES (?, 40, ?, 10, 0, 0)",
             {Variant(klucz), Variant(klucz)});
    }
    // The two administrations differ only in key and hour, 501 at 10:00 and 502 at 14:00, so items
    // are told apart by the history key they carry and not by patient, stay or person.
    for (const auto& [klucz, godzina] : std::vector<std::pair<int, int>>{{501, 10}, {502, 14}})
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, DATA, TYP, RODZAJ, OSOBA) VALUES (?, 1, "
             "800, 1, 40, ?, 'F', 'F', 5)",
             {Variant(klucz), Variant::FromDateTime(At(2026, 3, 2, godzina))});
    // The counter is raised before its first use, and a braced list is evaluated from left to
    // right, so KLUCZ and POZYCJA get the same value: 601 to 603 for administration 501 and 604 to
    // 606 for 502. The dose is half the material key, giving 0.5, 1.0 and 1.5, while ILOSC is 1
    // throughout; a record that printed the amount or mixed up the drugs would not match.
    int pozycja = 600;
    for (int historia : {501, 502})
        for (int material : {1, 2, 3})
            Exec("INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, WMAGAZYNIE, MATERIAL, "
                 "PACJENT, POBYT, HISTORIA, DAWKA, ILOSC) VALUES (?, 1, ?, '-', ?, ?, 1, 800, ?, ?, 1)",
                 {Variant(++pozycja), Variant(pozycja), Variant(material), Variant(material), Variant(historia),
                  Variant(material * 0.5)});
    obj_->OtwarciePobytuIzbyPrzyjec(1, 800);
    const std::string xml = obj_->UtworzXMLIzbyPrzyjec(nullptr);
    const std::size_t a = xml.find("  <Farmakoterapia>"), b = xml.find("</Farmakoterapia>");
    // The test stops here if the section is missing, since substr with npos as its start would
    // throw and hide the record that this message prints.
    ASSERT_NE(a, std::string::npos) << xml;
    // The 18 covers the 17 characters of the end tag and the line break after it, and a already
    // includes the two spaces of indent, so the slice is made of whole lines.
    std::string podania = xml.substr(a, b + 18 - a);
    // Both administrations hold the same drugs and doses, so one text serves for both. Items put
    // under the wrong administration, or repeated in each, would make one of the two blocks
    // differ.
    const std::string leki = "      <Podanie-leku Nazwa=\"Paracetamol 500 mg, Polfa\" Dawka=\"0.50\" JM=\"tabletka\" "
                             "Postac=\"tabletki\"/>\n"
                             "      <Podanie-leku Nazwa=\"Ketonal 500 mg, Polfa\" Dawka=\"1.00\" JM=\"tabletka\" "
                             "Postac=\"tabletki\"/>\n"
                             "      <Podanie-leku Nazwa=\"Pyralgina 500 mg, Polfa\" Dawka=\"1.50\" JM=\"tabletka\" "
                             "Postac=\"tabletki\"/>\n";
    EXPECT_EQ(podania, "  <Farmakoterapia>\n"
                       "    <Podanie-lekow Podane-przez=\"Zych Ewa\" Data=\"2026-03-02 10:00\">\n" + leki +
                       "    </Podanie-lekow>\n"
                       "    <Podanie-lekow Podane-przez=\"Zych Ewa\" Data=\"2026-03-02 14:00\">\n" + leki +
                       "    </Podanie-lekow>\n"
                       "  </Farmakoterapia>\n");
}

} // namespace
