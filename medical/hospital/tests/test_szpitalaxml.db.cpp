// The XML records of a hospital stay on the hospital visit object, on a
// database made by the updater's scripts: the doctor's-order record with its
// drug items and the procedure record, each as a whole text, the "Id" in
// registry form, "HistoriaChorobyXML" kept on a failure; the admission-room
// record's decision by the stay's kind and its drug administrations.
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
    static const std::regex id("Id=\"\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}\"");
    EXPECT_TRUE(std::regex_search(xml, id)) << xml;
    return std::regex_replace(xml, id, "Id=\"{ID}\"");
}

// Patient 1 on the ward 42 (stay 800, ward visit 1, ward book 17/2026, main
// book 0/2026) with the ward doctor 7; the order 950 of that doctor with two
// drug items; the procedure 970 done there.
class XMLOddzialu : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, SYMBOL) VALUES (7, 'Lis', 'Ewa', '1234567')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, PLEC, DATAURODZENIA) VALUES (1, 'Kowalski', 'Jan', "
             "'80010112357', 'M', '1980-01-01')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL, GRUPA) VALUES (42, 'Oddział wewnętrzny', '4000', 'O')");
        Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA) VALUES (800, 1, 'S', 40, ?)",
             {Variant::FromDateTime(At(2026, 3, 1, 8))});
        Exec("INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, PACJENT, STAN, PRZ_DATA) VALUES (1, 800, 1, 'O', ?)",
             {Variant::FromDateTime(At(2026, 3, 1, 8))});
        Exec("INSERT INTO NUMERYRUCHUSZPITALNEGO (KLUCZDANYCH, ROK, ZAKLAD, NUMER, NOWORODEK) VALUES (1, 2026, 0, 0, "
             "0)");
        Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ROK, ZAKLAD, NUMER, POWROT, PACJENT, STAN, PRZ_DATA, LEKARZ) "
             "VALUES (800, 1, 2026, 42, 17, 0, 1, 'O', ?, 7)",
             {Variant::FromDateTime(At(2026, 3, 1, 9, 30))});
        Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, POBYT, ZLC_ZAKLAD, ZLC_OSOBA, DATA, WYK_DATA, DIETA, "
             "OPISDIETY, UWAGI, UTWORZYL, UTWORZONO) VALUES (950, 1, 'L', 'D', 800, 42, 7, ?, ?, '1', 'bez soli', "
             "'Kontrola \"ciśnienia\" & tętna', 7, ?)",
             {Variant::FromDateTime(At(2026, 3, 2, 8)), Variant::FromDateTime(At(2026, 3, 6, 0)),
              Variant::FromDateTime(At(2026, 3, 2, 8, 5))});
        Exec("INSERT INTO POZ_ZLEC_LEKOW (POBYT, ZLECENIE, POZYCJA, NAZWAIOPIS, ILOSC, JM, DAWKOWANIE, PORA_PODANIA, "
             "GODZ_PODANIA, DROGA_PODANIA, DATA_OD) VALUES (800, 950, 1, 'Paracetamol 500 mg', 1.5, 'tabl.', "
             "'2 razy dziennie', 'P', '08;14;20', 'D', ?)",
             {Variant::FromDateTime(At(2026, 3, 2, 8))});
        Exec("INSERT INTO POZ_ZLEC_LEKOW (POBYT, ZLECENIE, POZYCJA, NAZWAIOPIS, ILOSC, JM, DATA_OD) VALUES (800, 950, "
             "2, 'Heparyna <5000 j.>', 0, 'amp.', ?)",
             {Variant::FromDateTime(At(2026, 3, 2, 9))});
        Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, POBYT, ZLC_ZAKLAD, ZLC_OSOBA, DATA) VALUES (951, 1, 'L', "
             "'D', 800, 42, 7, ?)",
             {Variant::FromDateTime(At(2026, 3, 3, 8))});
        Exec("INSERT INTO PROCEDURY (KLUCZ, SYMBOL, NAZWA, MKPM, TYP) VALUES (601, 'EKG', 'Elektrokardiogram', "
             "'89.52', 'D')");
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, DATA, TYP, RODZAJ, ILOSC, PROCEDURA, "
             "OSOBA, UWAGI) VALUES (970, 1, 800, 1, 42, ?, 'D', 'B', 1, 601, 7, 'Rytm zatokowy')",
             {Variant::FromDateTime(At(2026, 3, 2, 10))});
        params_.SetParamText("[RodzajeDiet]\r\n1=Dieta lekkostrawna\r\n[PoraPodaniaLeku]\r\nP=Po posiłku\r\n"
                             "[GodzPodaniaLekow]\r\n08=8:00\r\n14=\r\n20=20:00\r\n[DrogaPodaniaLeku]\r\nD=Doustnie\r\n"
                             "[Plec]\r\nM=Mężczyzna\r\n[TypyProcedur]\r\nD=Badanie diagnostyczne\r\n");
        KontekstWizyty k;
        k.Variables = &variables_;
        k.Params = &params_;
        obj_ = std::make_unique<TobjSzpitala>(*system_, k);
        obj_->SetState("ODDZIAL");
        obj_->SetZaklad(42);
        obj_->FieldByName("OddzialSzpitala").SetAsInteger(42);
        obj_->OtwarciePobytuOddzialu(1, 800, 42, 1, false);
    }
    void TearDown() override
    {
        obj_.reset();
        RegisterDatabaseTest::TearDown();
    }
    TQelParamList variables_;
    TQelParamList params_;
    std::unique_ptr<TobjSzpitala> obj_;
};

const std::string kGlowa =
    "Id=\"{ID}\" oddzial-szpitala=\"Oddział wewnętrzny\" kod-VIII-oddzialu=\"4000\" "
    "data-przyjecia-na-oddzial=\"2026-03-01 09:30\" rok-ksiegi-glownej=\"2026\" nr-w-ksiedze-glownej=\"0\" "
    "pelny-numer-ksiegi=\"0/2026\" rok-ksiegi-oddzialu=\"2026\" nr-w-ksiedze-oddzialu=\"17\" "
    "pelny-numer-oddzialu=\"17/2026\" lekarz-prowadzacy=\"Lis Ewa\" nr-prawa-wyk-zawodu-lekarza=\"1234567\"";
const std::string kPacjent =
    "  <pacjent nazwisko=\"Kowalski\" imie=\"Jan\" pesel=\"80010112357\" plec=\"Mężczyzna\" data-urodz=\"1980-01-01\"/>\n";

TEST_F(XMLOddzialu, TheDoctorsOrderWithItsDrugItems)
{
    const std::string xml = obj_->UtworzXMLZleceniaLekarskiego(nullptr, 950);
    EXPECT_EQ(BezId(xml),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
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
    EXPECT_EQ(obj_->FieldByName("HistoriaChorobyXML").AsString(), xml);
    // An order without drug items: the head and the patient only.
    EXPECT_EQ(BezId(obj_->UtworzXMLZleceniaLekarskiego(nullptr, 951)),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<historia-choroby-zlecenie-lekarskie " + kGlowa + ">\n" + kPacjent +
              "</historia-choroby-zlecenie-lekarskie>\n");
}

TEST_F(XMLOddzialu, TheProcedureRecordAndAFailureKeepsTheLastRecord)
{
    const std::string xml = obj_->UtworzXMLProceduryOddzialu(nullptr, 970, nullptr);
    EXPECT_EQ(BezId(xml),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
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
        obj_->UtworzXMLProceduryOddzialu(nullptr, 999, nullptr);
    } catch (const Error& e) {
        blad = e.what();
    }
    EXPECT_EQ(blad, "Brak procedury 999 w historii pobytu");
    EXPECT_EQ(obj_->FieldByName("HistoriaChorobyXML").AsString(), xml);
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
        params_.SetParamText("[TrybZgloszenia2002]\r\n3=nagły\r\n[TakNie]\r\nT=Tak\r\nN=Nie\r\n"
                             "[KodSwiadczMZ]\r\n11=porada\r\n[PodstawaSwiadczeniaDozodoru]\r\nS=skierowanie\r\n"
                             "[Plec]\r\nM=Mężczyzna\r\n[JednostkiMiaryLekow]\r\ntab=tabletka\r\n");
        KontekstWizyty k;
        k.Variables = &variables_;
        k.Params = &params_;
        obj_ = std::make_unique<TobjSzpitala>(*system_, k);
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
    const std::string glowa = "<historia-choroby-w-izbie-przyjec Id=\"{ID}\" izba-przyjec=\"Izba przyjęć\" "
                              "tryb-przyjecia=\"nagły\" data-przyjecia=\"2026-03-02 10:00\" przyjecie-art-62=\"Nie\" "
                              "przyjmuje=\"Zych Ewa\" nr-prawa-wyk-zawodu=\"7654321\"";
    struct Przypadek {
        const char* rodzaj;
        std::string korzen;
    };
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
            EXPECT_EQ(BezId(xml), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + p.korzen +
                                              "\n  <pacjent nazwisko=\"Kowalski\" imie=\"Jan\" pesel=\"80010112357\" "
                                              "plec=\"Mężczyzna\" data-urodz=\"1980-01-01\"/>\n"
                                              "  <skierowanie/>\n  <rozpoznanie/>\n  <badanie-pacjenta/>\n"
                                              "</historia-choroby-w-izbie-przyjec>\n");
        }
        obj_->ZamknijWszystko();
    }
}

// Two administrations of three drugs each in the admission room: one
// "Podanie-lekow" each, by whom and when, with its three items.
TEST_F(XMLIzby, TheDrugAdministrationsOfTheStay)
{
    Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_OSOBA, ZGL_DATA) VALUES (800, 1, 'I', 40, 5, ?)",
         {Variant::FromDateTime(At(2026, 3, 2, 10))});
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
    for (const auto& [klucz, godzina] : std::vector<std::pair<int, int>>{{501, 10}, {502, 14}})
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, DATA, TYP, RODZAJ, OSOBA) VALUES (?, 1, "
             "800, 1, 40, ?, 'F', 'F', 5)",
             {Variant(klucz), Variant::FromDateTime(At(2026, 3, 2, godzina))});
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
    ASSERT_NE(a, std::string::npos) << xml;
    std::string podania = xml.substr(a, b + 18 - a);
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
