// The electronic invoice FAKT of an NFZ invoice and of a correction of a
// correction, written from documents, lines and firms stored in a database
// made by the updater's scripts: the golden files byte for byte on both
// sides of the version date, the schema of each version, the rules of the
// header, the positions and the sums in one table each, both signed forms
// checked by xmlsec1, and a failed write that leaves no file.
#include "FakturaElektronicznaNFZ.h"

#include "../../tests/message_schemas.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelText.h"
#include "dXMLSecure.h"
#include "fakt_rach_1_0.h"
#include "support/HostFakturyNFZ.h"
#include "support/PlikiPlatnika.h"
#include "support/RegisterDatabaseTest.h"
#include "support/SigningFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using namespace qel;

namespace {

// The key is tied to the contract row and its plan rows by value only, so each insert below takes
// it from here. The number in the files, "07-14-00040/AOS", is a column of its own and does not
// follow from this 40.
constexpr int kUmowa = 40;
// The key reaches the expected texts through the host, whose symbol is "FNFZ/", the key, "/" and
// the year: 100 in 2014 comes out as numer-dok "FNFZ/100/2014". Changing the value means changing
// the header table's literals with it.
constexpr int kFaktura = 100;
constexpr int kKorekta = 101;
// Head of the list but end of the chain: 102 names 101 in VATORYGKLUCZ and 101 names 100. Two
// links are needed to tell the document corrected directly from the invoice the chain starts with.
constexpr int kKorektaKorekty = 102;

// The replacement time is the same for texts written on either day, so a golden file must itself
// carry 2014-10-01T12:00:00 in czas-gen, also the one of version 2.0. A text whose time has
// another form gets a prefix and matches no golden file.
std::string BezCzasu(const std::string& tekst) { return test::StalyCzasGen(tekst, "2014-10-01T12:00:00"); }
using test::Plik;

// Cuts a text from the first `od` up to, but without, the first `przed` behind it: from
// "<a><b/><c>" with "<b" and "<c" comes "<b/>". Comparing a cut keeps a failure in one part of the
// file from hiding the others.
std::string Wycinek(const std::string& tekst, const std::string& od, const std::string& przed)
{
    // Both searches are plain text, not XML, so a caller picks marks that cannot match too early:
    // "<rozlicz-ilosc-wart-akt " with its blank does not stop at the "-vat" element of the same
    // beginning.
    const auto a = tekst.find(od);
    const auto b = tekst.find(przed, a == std::string::npos ? 0 : a);
    // A missing end counts as a miss too, though the message names `od` in both cases. The whole
    // text follows the marker, so a failed comparison shows what was written; a caller that
    // expects a miss has to cut that tail off.
    if (a == std::string::npos || b == std::string::npos)
        return "(no " + od + ") " + tekst;
    return tekst.substr(a, b - a);
}

// These two days go in as the writer's clock, not as dates of a document. The first gives version
// 2.0 and the second 2.1, so one stored document can be written on both sides without touching its
// row.
const TDateTime k30Wrzesnia = EncodeDate(2014, 9, 30);
const TDateTime k1Pazdziernika = EncodeDate(2014, 10, 1);

// Holds what the tests share: parameters, three firms, one contract with its plan, and helpers
// that store documents and lines as plain rows. The rows bypass the sales module, so amounts stand
// exactly as a test gives them, and the writer meets them only through the database and the host's
// current document.
class FakturaElektr : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, ahead of the first Exec, and TearDown undoes things in the
        // opposite order.
        RegisterDatabaseTest::SetUp();
        // The process id keeps test programs running side by side out of each other's folder.
        // Within one process the name repeats from test to test, so TearDown has to empty it: two
        // tests check which files the folder holds.
        katalog_ = std::filesystem::path(::testing::TempDir()) / ("fakt-" + std::to_string(::getpid()));
        std::filesystem::create_directories(katalog_);
        // The fallback branch code. The test without a contract expects this "01" as id-odb, while
        // a document with the contract gets "07"; the two differ so that the source of the value
        // shows.
        zmienne_.WriteAsString("Domyslne", "KCh", "01");
        // Selects firm 1 as the seller. The header table sets it to "0" for a seller of empty
        // fields and puts it back before each of its cases.
        zmienne_.WriteAsString("Firma", "Klucz", "1");
        // The next two values come out in the root element as info-aplik-nad, followed by the
        // version text, and info-kontakt-nad. The frame test compares both literally.
        parametry_.WriteAsString(kSekcjaKomunikatowNFZ, kAutorAplikacji, "Dozodor");
        parametry_.WriteAsString(kSekcjaKomunikatowNFZ, kTelefonKontaktowy, "22 123 45 67");
        // The rates are kept by year and VAT type, and the year here is that of the test
        // documents. Type "A" is written as 8 and "Z" as zw. No entry is made for "X", which the
        // tables use for a type without a rate text: it is expected as zw.
        parametry_.WriteAsString("2014:ProcentyVat", "A", "8");
        parametry_.WriteAsString("2014:ProcentyVat", "Z", "zw");
        // The values are irregular on purpose. The blanks around the town survive in
        // miejsce-wystawienia but not in the address, and the dashes of the NIP are gone in the
        // file: 123-456-78-90 is expected as 1234567890. Phone and fax are stored, yet the
        // expected seller shows neither.
        Firma(1, "Przychodnia Zdrowie", "Sp. z o.o.", "", "123-456-78-90", "123456785", "00-950", " Warszawa ",
              "Polna", "5", "3", "22 111 11 11", "22 111 11 12", 0);
        // The buyer: its NIP, REGON, address and phone are the ones expected in "nabywca". The
        // stored name "Centrala" appears nowhere in the expected header, where the buyer's name is
        // a fixed text.
        Firma(2, "Centrala", "", "", "107-00-01-187", "015817669", "02-390", "Warszawa", "Grójecka", "186", "",
              "22 572 60 00", "", 0);
        // The recipient, which the documents name in FIRMA. The last argument, 2, is stored in
        // CENTRALA and is the key of the firm above, whose data the buyer element shows. The empty
        // REGON and phone become nulls, and their attributes are expected to be left out.
        Firma(3, "Mazowiecki Oddział Wojewódzki", "NFZ", "", "1070001057", "", "02-390", "Warszawa",
              "Chałubińskiego", "8", "", "", "22 111 22 33", 2);
        // The contract below points here with INSTALACJA_NFZ '3'. From this row come the root's
        // id-odb "07" and id-swd "123456789"; without a contract there is no way to it and the
        // defaults take their place.
        Exec("INSERT INTO INSTALACJE_NFZ (KLUCZ, ODDZIAL, NUMER, DLUGI_NUMER, KOD_SWIADCZ) "
             "VALUES (3, '07', '1', '000000001', '123456789')");
        // The contract is stored twice, as annex 0 and annex 1, with equal numbers. Reading it by
        // key alone finds two rows, so a writer that ignored the annex could count things twice,
        // which the expected sums would show.
        for (int aneks : {0, 1})
            Exec("INSERT INTO UMOWY_NFZ (KLUCZ, ANEKS, NUMER, PIERWOTNY_NUMER, ROK, KOD_PLATNIKA, INSTALACJA_NFZ) "
                 "VALUES (?, ?, '07-14-00040/AOS', '07-13-00040/AOS', 2014, '7', '3')",
                 {Variant(kUmowa), Variant(aneks)});
        // Products by services, a capitation product, one of another year.
        Produkt(501, 1, 2014, "5.01.00.0000089", "PORADY SPECJALISTYCZNE");
        // Distinguisher 0 sets the capitation product apart from the others. Its code and name are
        // repeated as literals in the table of positions.
        Produkt(502, 0, 2014, "01.0010.094.01", "STAWKA KAPITACYJNA");
        Produkt(503, 1, 2013, "5.01.00.0000001", "ZESZLOROCZNY");
        Produkt(504, 1, 2014, "5.01.00.0000090", "PORADY ZABIEGOWE");
        // Product 506 is deliberately not created here or below: the tables bill it to get a line
        // without a plan row, which gives no position but still counts in the sums.
        Produkt(505, 1, 2014, "5.01.00.0000091", "DIAGNOSTYKA");
        // Plan rows get the keys 1 to 20 (two annexes, five products, two months), well away from
        // the product keys 501 to 505. The invoice lines store the product's key in PRODUKT_UMOWY,
        // so a lookup by the plan row's own key would find nothing.
        int klucz = 1;
        // Each product ends up with four plan rows, for annex 0 and 1 and month 9 and 10. A join
        // of the lines to the plan that left one of these open would repeat lines: 10 + 20.5 + 5
        // units must stay 35.5, not 71 or 142.
        for (int aneks : {0, 1})
            for (auto [produkt, wyroznik] : std::vector<std::pair<int, int>>{{501, 1}, {502, 0}, {503, 1}, {504, 1}, {505, 1}})
                for (int miesiac : {9, 10})
                    Exec("INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, ANEKS, PRODUKT, WYROZNIK, MIESIAC, ILOSC, CENA, "
                         "ID_PAKIETU) VALUES (?, ?, ?, ?, ?, ?, 100, 1, 1)",
                         {Variant(klucz++), Variant(kUmowa), Variant(aneks), Variant(produkt), Variant(wyroznik),
                          Variant(miesiac)});
        // A service's symbol and name are what the "swiadczenie" element shows, and lines refer to
        // it by key. The failed write test renames the SYMBOL column to make reading the lines
        // fail, so the writer has to read this table.
        Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL, NAZWA) VALUES (21, 'S-21', 'Porada lekarza POZ')");
        Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL, NAZWA) VALUES (22, 'S-22', 'Porada pielęgniarki POZ')");
    }
    void TearDown() override
    {
        // Removes the files of passed and failed tests alike, so that the next test of this
        // process starts with an empty folder under the same name.
        std::filesystem::remove_all(katalog_);
        RegisterDatabaseTest::TearDown();
    }
    // Stores one firm. The fixed '999' in KOD_SWIADCZ is the provider code expected as id-swd when
    // a document has no contract; it is the same for all firms, so it does not tell which firm was
    // read.
    void Firma(int klucz, const char* n1, const char* n2, const char* n3, const char* nip, const char* regon,
               const char* kod, const char* miejscowosc, const char* ulica, const char* dom, const char* lokal,
               const char* telefon, const char* fax, int centrala)
    {
        // An empty text is stored as null, the way a missing value looks in the table. The header
        // rules differ for such nulls: no REGON drops the attribute, no NIP leaves nip="" in
        // place.
        auto t = [](const char* s) { return *s ? Variant(std::string(s)) : Variant(); };
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA1, NAZWA2, NAZWA3, NIP, REGON, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRULICA, "
             "ADRDOM, ADRLOKAL, ADRTELEFON, KORFAX, CENTRALA, KOD_SWIADCZ) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '999')",
             {Variant(klucz), t(n1), t(n2), t(n3), t(nip), t(regon), t(kod), t(miejscowosc), t(ulica), t(dom), t(lokal),
              t(telefon), t(fax), centrala ? Variant(centrala) : Variant()});
    }
    void Produkt(int klucz, int wyroznik, int rok, const char* kod, const char* nazwa)
    {
        // Writes the catalogue row alone. A product also needs rows in PRODUKTY_UMOWY, which SetUp
        // adds from its own list; one added here but not there would be a product without a plan.
        Exec("INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, WYROZNIK, ROK, KOD_PROD, NAZWA_PROD) VALUES (?, ?, ?, ?, ?)",
             {Variant(klucz), Variant(wyroznik), Variant(rok), Variant(std::string(kod)), Variant(std::string(nazwa))});
    }
    // A document of the given marks; unset marks stay null.
    struct Dokument {
        // The defaults make a complete invoice by themselves: issued in October 2014, settling
        // September, with no lines and a total of 0. The header table's base text describes
        // exactly this document, so a changed default has to be changed there as well.
        int klucz = kFaktura;
        int rok = 2014, miesiac = 10, rokRozl = 2014, miesiacRozl = 9;
        // An empty typRach is stored as null and leaves the bill type to be worked out from the
        // settlement period: 2014/09 gives 11. A text set here, such as "3", is written as it is.
        std::string typRach, kapitacja = "N", opis = "Wrzesień", przyczyna, aneks;
        // The sale date falls in the settled month and the issue date in the accounting month.
        // Being different, they show which of the two data-wystawienia and data-dost-wyk were
        // taken from.
        std::string dataWyst = "2014-10-02", dataSprz = "2014-09-30";
        // The stored total is independent of the lines. The amount to pay and its words come from
        // it, the net, VAT and gross sums from the lines, so a test may let the two disagree: 0.50
        // to pay beside a gross of 10.80.
        double razem = 0;
        // A zero does not mean the same in each of these: oryginal and umowa become null, while
        // szablon stays 0 in the row, which the header table uses for an invoice without a
        // template element.
        int szablon = 7, oryginal = 0, firma = 3, umowa = kUmowa;
    };
    // Stores the header row only. VATKOREKTA is derived from oryginal, so the mark and the link to
    // the corrected document cannot contradict each other, and the branch is fixed at '07' whether
    // or not there is a contract.
    void Zapisz(const Dokument& d)
    {
        // Only a text of length zero becomes null. Blanks go into the row as blanks, which the
        // case of a description of three blanks depends on.
        auto tekst = [](const std::string& t) { return t.empty() ? Variant() : Variant(t); };
        Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, ROK, MIESIAC, ROK_ROZL_NFZ, MIESIAC_ROZL_NFZ, UMOWA_NFZ, "
             "TYP_RACH_NFZ, KAPITACJA, ODDZIAL_NFZ, OPIS, DATA_WYST, DATA_SPRZ, RAZEM, SZABLON_RACH_NFZ, "
             "VATORYGKLUCZ, VATKOREKTA, FIRMA, NFZ_PRZYCZYNA_KOREKTY, ANEKS_UGODOWY) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '07', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {Variant(d.klucz), Variant(d.rok), Variant(d.miesiac), Variant(d.rokRozl), Variant(d.miesiacRozl),
              d.umowa ? Variant(d.umowa) : Variant(), tekst(d.typRach), Variant(d.kapitacja), tekst(d.opis), tekst(d.dataWyst),
              tekst(d.dataSprz), Variant(d.razem), Variant(d.szablon), d.oryginal ? Variant(d.oryginal) : Variant(),
              Variant(std::string(d.oryginal ? "T" : "N")), Variant(d.firma), tekst(d.przyczyna), tekst(d.aneks)});
    }
    // One row of SPECYFIKACJAFAKTURY, written as a brace list in the order of these fields. The
    // lists are positional, so moving or inserting a field silently shifts the figures of all
    // tables; a new one belongs at the end with a default, as lpOryg has.
    struct Linia {
        int lp, produkt, wyroznik;
        // Goes to KAPITACJA_NFZ: "N" for a line billed by quantity, "T" for capitation and "P" for
        // transport. The tables expect the unit "deklaracja" and a service element for both "T"
        // and "P".
        const char* znak;
        // Key of a service, 21 or 22, or 0 for none, which is stored as null.
        int usluga;
        // Nothing computes one figure from another. For a capitation line the expected rate is
        // cena times waga rounded to two places, 10 x 1.0125 for the golden file's first one, but
        // netto, vat and brutto are summed as given here.
        double ilosc, cena, waga, netto, vat, brutto, doplata;
        const char* typVat;
        // Above 0 the line restates a line of the corrected document and counts on the "first"
        // side of a correction; at 0 it is stored as null and counts on the current side. An
        // invoice's lines leave it at 0.
        int lpOryg = 0;
    };
    // The document has to be named by key because the rows carry no other link. Line numbers are
    // taken from the list and not made here, so a list must not repeat one.
    void Linie(int dokument, const std::vector<Linia>& linie)
    {
        for (const Linia& l : linie)
            Exec("INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, LP, PRODUKT_UMOWY, WYROZNIK_NFZ, KAPITACJA_NFZ, "
                 "SWIADCZENIE, ILOSC, CENA, WAGA_NFZ, NETTO, VAT, BRUTTO, DOPLATA_PACJ, TYPVAT, LPORYGINALU) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {Variant(dokument), Variant(l.lp), Variant(l.produkt), Variant(l.wyroznik), Variant(std::string(l.znak)),
                  l.usluga ? Variant(l.usluga) : Variant(), Variant(l.ilosc), Variant(l.cena), Variant(l.waga),
                  Variant(l.netto), Variant(l.vat), Variant(l.brutto), Variant(l.doplata),
                  *l.typVat ? Variant(std::string(l.typVat)) : Variant(), l.lpOryg ? Variant(l.lpOryg) : Variant()});
    }
    // The documents and lines replaced by the document `d` with its lines:
    // an invoice, or a correction of a plain invoice; its key.
    int NowyZLiniami(Dokument d, bool korekta, const std::vector<Linia>& linie)
    {
        // Lines go before documents since they carry the document's key. Clearing both lets a
        // table reuse the keys 100 and 101 in each case, and nothing of the previous case can
        // enter the sums.
        Exec("DELETE FROM SPECYFIKACJAFAKTURY");
        Exec("DELETE FROM DOKUMENTYKSIEGOWE");
        d.klucz = kFaktura;
        // The invoice a correction refers to is the default document without lines. That is
        // enough: the first state of a correction is read from its own restated lines, and the
        // header needs only the other document's row.
        if (korekta) {
            Zapisz(Dokument{});
            // The key and the link are set here and override what the caller put into `d`, so a
            // caller uses the returned key to write the document.
            d.klucz = kKorekta;
            d.oryginal = kFaktura;
        }
        Zapisz(d);
        Linie(d.klucz, linie);
        return d.klucz;
    }
    UstawieniaFakturyElektrNFZ UstawieniaFaktury(TDateTime dzien)
    {
        UstawieniaFakturyElektrNFZ u;
        // The context keeps the addresses of the fixture's parameter lists, so a value a test
        // changes afterwards is seen by the next write. The lists are members and outlive the
        // settings made here.
        u.Kontekst = KomunikacjaNFZContext{&parametry_, &zmienne_};
        // The day is captured by value because the clock is called after this function has
        // returned. It settles the version of the file; czas-gen is made equal separately.
        u.Zegar = [dzien] { return dzien; };
        return u;
    }
    // The FAKT file of a stored document through the host's current
    // document, written on that day; the text returned is the file without
    // its byte-order mark.
    std::string Fakt(int klucz, TDateTime dzien, const std::string& nazwa = "FRA.xml")
    {
        // A fresh host and writer for each call, so no state passes from one case to the next. The
        // host is of 2014/10, and its year is the last part of each document symbol.
        HostFakturyNFZ host(*system_, 2014, 10);
        // Loads the stored row straight into the host's current document, bypassing
        // UtworzNowyDokument and its defaults. The lines are not loaded through the host here.
        host.DokumentyKsiegowe().QuickExecSQL("SELECT * FROM DokumentyKsiegowe WHERE klucz = ?", {},
                                              {Variant(klucz)});
        const std::string plik = (katalog_ / nazwa).string();
        FakturaElektronicznaNFZ fakt(*system_, host, xml_, UstawieniaFaktury(dzien));
        // The link to a corrected document, not the VATKOREKTA mark, picks the writing method, so
        // one helper serves both kinds of document.
        const bool korekta = !host.DokumentyKsiegowe().FieldByName("VATORYGKLUCZ").IsNull();
        const std::string tekst =
            korekta ? fakt.ZapiszFaktureElektrDoXMLNFZKorekta(plik) : fakt.ZapiszFaktureElektrDoXMLNFZ(plik);
        const std::string wPliku = Plik(plik);
        // The mark is checked separately because the writer's own result lacks it: the file must
        // be those three bytes followed by exactly the returned text.
        EXPECT_EQ(wPliku.substr(0, 3), "\xEF\xBB\xBF");
        EXPECT_EQ(wPliku.substr(3), tekst);
        // What comes back still begins with the three bytes of the mark. Golden files are compared
        // as they are, while a caller cuts them off with substr(3) before a schema check.
        return BezCzasu(wPliku);
    }
    static std::string Schemat(TDateTime dzien)
    {
        return FakturaElektronicznaNFZ::Wersja21(dzien) ? "fakt_2_1_test.xsd" : "fakt_2_0_test.xsd";
    }
    // The invoice of the golden file: two quantity lines of one product,
    // three capitation lines of two services and a line of another year.
    void FakturaWzorcowa()
    {
        Dokument d;
        // The gross of the six lines below: 21 + 12.96 + 1012.50 + 50.63 + 400 + 98 = 1595.09. The
        // schema test searches the golden file for this very amount.
        d.razem = 1595.09;
        d.aneks = "UG/2014/3";
        Zapisz(d);
        Linie(kFaktura, {{1, 501, 1, "N", 0, 2, 10.5, 0, 21, 0, 21, 1, "Z"},
                         {2, 501, 1, "N", 0, 1, 12, 0, 12, 0.96, 12.96, 0, "A"},
                         {3, 502, 0, "T", 21, 100, 10, 1.0125, 1012.5, 0, 1012.5, 0, "Z"},
                         {4, 502, 0, "T", 21, 5, 10, 1.0125, 50.63, 0, 50.63, 0, "Z"},
                         {5, 502, 0, "T", 22, 50, 8, 1, 400, 0, 400, 0, "Z"},
                         {6, 503, 1, "N", 0, 1, 98, 0, 98, 0, 98, 0, "Z"}});
    }
    // A correction (102) of a correction (101) of the invoice (100): a
    // product lowered, one whose gross stays, one added.
    void KorektaKorektyWzorcowa()
    {
        // The invoice and the first correction are stored without lines, as only their place in
        // the chain, their dates and their templates matter. All three documents differ in
        // template number (7, 9, 8), so a number taken from the wrong link shows.
        Dokument f;
        Zapisz(f);
        Dokument k;
        k.klucz = kKorekta;
        k.oryginal = kFaktura;
        k.szablon = 9;
        k.dataWyst = "2014-10-05";
        k.dataSprz = "2014-10-04";
        Zapisz(k);
        Dokument d;
        d.klucz = kKorektaKorekty;
        d.oryginal = kKorekta;
        d.szablon = 8;
        // Current less restated gross: 20 + 50 + 16.20 against 30 + 50 leaves 6.20.
        d.razem = 6.2;
        d.dataWyst = "2014-10-07";
        d.dataSprz = "2014-10-06";
        d.przyczyna = "Błędna liczba porad";
        Zapisz(d);
        Linie(kKorektaKorekty, {{1, 501, 1, "N", 0, 3, 10, 0, 30, 0, 30, 0, "Z", 1},
                                {2, 504, 1, "N", 0, 1, 50, 0, 50, 0, 50, 0, "Z", 2},
                                {3, 501, 1, "N", 0, 2, 10, 0, 20, 0, 20, 0, "Z"},
                                {4, 504, 1, "N", 0, 2, 25, 0, 50, 0, 50, 0, "Z"},
                                {5, 505, 1, "N", 0, 1, 15, 0, 15, 1.2, 16.2, 0.5, "A"}});
    }
    // Reads bytes, including the byte-order mark and the line ends, so a golden file must be kept
    // from any conversion of its line ends. A name that cannot be opened gives an empty text,
    // which no written invoice equals.
    std::string Wzorzec(const char* nazwa) { return Plik(std::string(QEL_TEST_DATA_DIR) + "/" + nazwa); }

    // The folder the tests write their files to; anything else a test needs on disk goes
    // elsewhere, because the listings of this folder are compared.
    std::filesystem::path katalog_;
    TQelParamList zmienne_, parametry_;
    TXMLDocument xml_;
};

// The other date's version of a golden text: only the version, the
// namespace and the correction's date of the chain's head differ.
std::string NaWersje20(std::string t)
{
    // The namespace and the wersja attribute carry the version separately, so both are replaced;
    // one alone would leave a text neither schema describes.
    t = ReplaceAllText(t, "fakt/v2.1", "fakt/v2.0");
    t = ReplaceAllText(t, "wersja=\"2.1\"", "wersja=\"2.0\"");
    // The pattern takes the blank before the attribute with it, since a byte comparison would
    // notice a double blank. A text without the attribute passes through unchanged.
    return std::regex_replace(t, std::regex(" data-wyst-dok-kor=\"[0-9-]*\""), "");
}
std::string NaWersje21(std::string t)
{
    // Unlike the way down to 2.0 this adds no data-wyst-dok-kor, so it gives a full 2.1 text only
    // for a plain invoice. That is why the correction's golden file is kept in version 2.1 and the
    // invoice's in 2.0.
    t = ReplaceAllText(t, "fakt/v2.0", "fakt/v2.1");
    return ReplaceAllText(t, "wersja=\"2.0\"", "wersja=\"2.1\"");
}

} // namespace

TEST_F(FakturaElektr, TheInvoiceIsTheGoldenFileOnBothSidesOfTheVersionDate)
{
    FakturaWzorcowa();
    // One stored document is written twice with a different clock, so whatever differs between the
    // two texts comes from the day of writing alone.
    const std::string wrzesien = Fakt(kFaktura, k30Wrzesnia);
    EXPECT_EQ(wrzesien, Wzorzec("fakt_faktura_2_0.xml"));
    EXPECT_EQ(messageschemas::SchemaErrors("fakt_2_0_test.xsd", wrzesien.substr(3)), "");
    const std::string pazdziernik = Fakt(kFaktura, k1Pazdziernika);
    // The second text is derived from the same golden file instead of having one of its own, so a
    // difference beyond the version and the namespace fails here.
    EXPECT_EQ(pazdziernik, NaWersje21(Wzorzec("fakt_faktura_2_0.xml")));
    EXPECT_EQ(messageschemas::SchemaErrors("fakt_2_1_test.xsd", pazdziernik.substr(3)), "");
    // Each version's schema refuses the other's namespace.
    EXPECT_NE(messageschemas::SchemaErrors("fakt_2_1_test.xsd", wrzesien.substr(3)), "");
}

TEST_F(FakturaElektr, TheCorrectionOfACorrectionIsTheGoldenFileOnBothSidesOfTheVersionDate)
{
    KorektaKorektyWzorcowa();
    // The golden file has the later version, so this side is compared directly and the September
    // one after taking the version and the date back.
    const std::string pazdziernik = Fakt(kKorektaKorekty, k1Pazdziernika);
    EXPECT_EQ(pazdziernik, Wzorzec("fakt_korekta_2_1.xml"));
    EXPECT_EQ(messageschemas::SchemaErrors("fakt_2_1_test.xsd", pazdziernik.substr(3)), "");
    const std::string wrzesien = Fakt(kKorektaKorekty, k30Wrzesnia);
    EXPECT_EQ(wrzesien, NaWersje20(Wzorzec("fakt_korekta_2_1.xml")));
    EXPECT_EQ(messageschemas::SchemaErrors("fakt_2_0_test.xsd", wrzesien.substr(3)), "");
}

// The schema is not a formality: a comma in an amount, a one-digit month, a
// rate that is neither a number nor "zw" and a missing total are refused.
TEST_F(FakturaElektr, TheSchemaRefusesWhatTheRulesForbid)
{
    const std::string dobry = Wzorzec("fakt_faktura_2_0.xml").substr(3);
    // An assertion that stops the test: if the untouched text already failed the schema, the
    // refusals below would prove nothing.
    ASSERT_EQ(messageschemas::SchemaErrors("fakt_2_0_test.xsd", dobry), "");
    // Each pair spoils one place of the good text. In the last one the blank in front of kwota
    // matters twice: it removes the whole attribute without leaving a gap, and it cannot match
    // inside do-zaplaty-kwota.
    for (auto [z, na] : std::vector<std::pair<std::string, std::string>>{
             {"kwota=\"1595.09\"", "kwota=\"1595,09\""},
             {"miesiac-rozlicz=\"09\"", "miesiac-rozlicz=\"9\""},
             {"stawka-vat=\"8\"", "stawka-vat=\"8%\""},
             {" kwota=\"1595.09\"", ""}}) {
        SCOPED_TRACE(na);
        std::string zly = dobry;
        // Stops when the golden file no longer contains the text to spoil; without it replace
        // would be called with a position past the end.
        ASSERT_NE(zly.find(z), std::string::npos);
        // Changes the first occurrence only. For the amount that is the header's kwota, because
        // the header stands before the summaries.
        zly.replace(zly.find(z), z.size(), na);
        EXPECT_NE(messageschemas::SchemaErrors("fakt_2_0_test.xsd", zly), "");
    }
}

// The frame: the bytes of the file, one namespace declaration, the header first.
TEST_F(FakturaElektr, TheFileStartsWithTheByteOrderMarkAndDeclaresOneNamespace)
{
    Dokument d;
    Zapisz(d);
    const std::string fakt = Fakt(kFaktura, k1Pazdziernika);
    // The 43 bytes are 3 of the mark, 38 of the XML declaration and 2 of the line end. The root
    // element has to follow directly, with no blank line between.
    EXPECT_EQ(fakt.substr(0, 43), "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
    // Traces the root to its sources: "07" and "123456789" from the contract's installation, the
    // last two attributes from the parameters, and the version from the day of writing. The order
    // of the attributes is part of the comparison.
    EXPECT_EQ(Wycinek(fakt, "<komunikat", "<naglowek-dok"),
              "<komunikat xmlns=\"http://www.nfz.gov.pl/xml/swd-platnik/e-dok-rozlicz/fakt/v2.1\" typ=\"FAKT\" "
              "wersja=\"2.1\" id-odb=\"07\" id-swd=\"123456789\" czas-gen=\"2014-10-01T12:00:00\" "
              "info-aplik-nad=\"Dozodor; wersja 1.00\" info-kontakt-nad=\"22 123 45 67\">");
    // Counts the bare word, so a prefixed declaration such as xmlns:x or a repeated one on a child
    // element would raise the count as well.
    std::size_t deklaracje = 0;
    for (auto at = fakt.find("xmlns"); at != std::string::npos; at = fakt.find("xmlns", at + 1)) ++deklaracje;
    EXPECT_EQ(deklaracje, 1u);
    // No lines: no "pozycje", the summary straight after the header.
    EXPECT_EQ(fakt.find("<pozycje"), std::string::npos);
    // With no lines the VAT summary is still written, as an empty element, and the document
    // summary follows it.
    EXPECT_NE(fakt.find("</naglowek-dok><podsum-vat/><podsum-dok"), std::string::npos);
    EXPECT_EQ(messageschemas::SchemaErrors("fakt_2_1_test.xsd", fakt.substr(3)), "");
}

// The rules of the header, each on a document of its own written on
// 1 October 2014: bill types by period, the period, the description, the
// chain of a correction, the template, the parties' values.
TEST_F(FakturaElektr, TheRulesOfTheHeaderInOneTable)
{
    // The expected header of an unchanged Dokument with the firms of SetUp. Name parts are joined
    // with blanks even when a part is empty, hence "Sp. z o.o. " with one at its end; the address
    // instead drops missing parts.
    const std::string kH =
        "<naglowek-dok numer-dok=\"FNFZ/100/2014\" interpretacja-dok=\"DE\" typ-dok=\"P\" duplikat=\"N\" typ-dokum=\"11\" "
        "umowa-oddzial=\"07\" nr-umowy=\"07-14-00040/AOS\" nr-pierw-umowy=\"07-13-00040/AOS\" rok-rozlicz=\"2014\" "
        "miesiac-rozlicz=\"09\" opis=\"Wrzesień\" data-wystawienia=\"2014-10-02\" miejsce-wystawienia=\" Warszawa \" "
        "data-dost-wyk=\"2014-09-30\" kwota=\"0.00\">"
        "<sprzedawca nazwa=\"Przychodnia Zdrowie Sp. z o.o. \" nip=\"1234567890\" regon=\"123456785\">"
        "<adres-telefon kod-pocztowy=\"00-950\" miejscowosc=\"Warszawa\" adres=\"Polna 5 / 3\"/></sprzedawca>"
        "<nabywca nazwa=\"Narodowy Fundusz Zdrowia z siedzibą w Warszawie\" nip=\"1070001187\" regon=\"015817669\">"
        "<adres-telefon kod-pocztowy=\"02-390\" miejscowosc=\"Warszawa\" adres=\"Grójecka 186\" telefon=\"22 572 60 00\"/>"
        "</nabywca>"
        "<odbiorca nazwa=\"Mazowiecki Oddział Wojewódzki NFZ \" nip=\"1070001057\">"
        "<adres-telefon kod-pocztowy=\"02-390\" miejscowosc=\"Warszawa\" adres=\"Chałubińskiego 8\" fax=\"22 111 22 33\"/>"
        "</odbiorca>"
        "<termin-platnosci><termin-wg-umowy/></termin-platnosci><forma-platnosci><przelew><konto-wg-umowy/></przelew>"
        "</forma-platnosci><podst-zwol-vat podst-zwol-vat=\"Usługi zwolnione na podstawie art. 43 ust. 1 pkt 18 - 20 "
        "ustawy o VAT - PKWiU 86\"/><na-podst-szablonu id-szablonu=\"7\"/></naglowek-dok>";
    // Gives the base header with a case's changes, so each case states only what its rule alters.
    // The changes run in order, each on the first match in the result of the one before.
    auto H = [&](std::vector<std::pair<std::string, std::string>> zmiany) {
        std::string h = kH;
        for (auto& [z, na] : zmiany) {
            const auto at = h.find(z);
            // A change that finds nothing makes the whole expectation a marker no header equals.
            // Otherwise a pattern gone stale after an edit of the base text would let its case
            // compare the unchanged header.
            if (at == std::string::npos)
                return "(no " + z + ")";
            h.replace(at, z.size(), na);
        }
        return h;
    };
    // Kept as a name because several cases remove it whole: flat rate, capitation settled before
    // 2014, and template 0. Capitation settled in 2014 keeps it.
    const std::string kSz = "<na-podst-szablonu id-szablonu=\"7\"/>";
    struct Case {
        const char* rule;
        // Changes the default document before it is stored. For most cases it is the document
        // written; for the chain it becomes the head, moved to key 90.
        std::function<void(Dokument&)> dokument;
        // Runs after that document is stored, so it can update its row, add further documents to
        // the chain, or alter firms and settings.
        std::function<void()> dane;
        // The document to write, which differs from the first stored one only in the case of the
        // chain.
        int klucz;
        std::string expected;
    } cases[] = {
        {"settlement period 2013/08 gives bill type 1", [](Dokument& d) { d.rokRozl = 2013; d.miesiacRozl = 8; }, [] {},
         kFaktura, H({{"typ-dokum=\"11\"", "typ-dokum=\"1\""}, {"rok-rozlicz=\"2014\"", "rok-rozlicz=\"2013\""},
                      {"miesiac-rozlicz=\"09\"", "miesiac-rozlicz=\"08\""}})},
        {"2013/09 gives 11", [](Dokument& d) { d.rokRozl = 2013; d.miesiacRozl = 9; }, [] {}, kFaktura,
         H({{"rok-rozlicz=\"2014\"", "rok-rozlicz=\"2013\""}})},
        {"2014/01 gives 11 and month 1 is 01", [](Dokument& d) { d.miesiacRozl = 1; }, [] {}, kFaktura,
         H({{"miesiac-rozlicz=\"09\"", "miesiac-rozlicz=\"01\""}})},
        {"month 5 is 05", [](Dokument& d) { d.miesiacRozl = 5; }, [] {}, kFaktura,
         H({{"miesiac-rozlicz=\"09\"", "miesiac-rozlicz=\"05\""}})},
        {"no settlement period gives bill type 1 and the accounting period",
         [](Dokument& d) { d.rokRozl = 0; d.miesiacRozl = 0; }, [] {}, kFaktura,
         H({{"typ-dokum=\"11\"", "typ-dokum=\"1\""}, {"miesiac-rozlicz=\"09\"", "miesiac-rozlicz=\"10\""}})},
        {"the document's bill type is written as it is", [](Dokument& d) { d.typRach = "3"; }, [] {}, kFaktura,
         H({{"typ-dokum=\"11\"", "typ-dokum=\"3\""}})},
        {"a description of blanks is left out", [](Dokument& d) { d.opis = "   "; }, [] {}, kFaktura,
         H({{" opis=\"Wrzesień\"", ""}})},
        {"a description with leading blanks keeps them", [](Dokument& d) { d.opis = "  Wrzesień"; }, [] {}, kFaktura,
         H({{"opis=\"Wrzesień\"", "opis=\"  Wrzesień\""}})},
        {"flat rate gives no template element", [](Dokument& d) { d.kapitacja = "R"; }, [] {}, kFaktura,
         H({{kSz, ""}})},
        {"capitation settled in 2013 gives no template element",
         [](Dokument& d) { d.kapitacja = "T"; d.rokRozl = 2013; d.miesiacRozl = 12; }, [] {}, kFaktura,
         H({{"rok-rozlicz=\"2014\"", "rok-rozlicz=\"2013\""}, {"miesiac-rozlicz=\"09\"", "miesiac-rozlicz=\"12\""},
            {kSz, ""}})},
        {"capitation settled in 2014 gives the template", [](Dokument& d) { d.kapitacja = "T"; }, [] {}, kFaktura,
         H({})},
        {"template 0 gives no template element", [](Dokument& d) { d.szablon = 0; }, [] {}, kFaktura,
         H({{kSz, ""}})},
        {"a seller without REGON and a recipient without NIP",
         [](Dokument&) {},
         [this] {
             // The two nulls sit on different firms so that one case can show both rules: the
             // seller's regon attribute disappears, the recipient's nip stays as an empty one.
             Exec("UPDATE FIRMY SET REGON = NULL WHERE KLUCZ = 1");
             Exec("UPDATE FIRMY SET NIP = NULL WHERE KLUCZ = 3");
         },
         kFaktura, H({{" regon=\"123456785\"", ""}, {"nip=\"1070001057\"", "nip=\"\""}})},
        {"no own firm configured gives a seller of empty fields",
         [](Dokument&) {}, [this] { zmienne_.WriteAsString("Firma", "Klucz", "0"); }, kFaktura,
         H({{"miejsce-wystawienia=\" Warszawa \"", "miejsce-wystawienia=\"\""},
            {"<sprzedawca nazwa=\"Przychodnia Zdrowie Sp. z o.o. \" nip=\"1234567890\" regon=\"123456785\">"
             "<adres-telefon kod-pocztowy=\"00-950\" miejscowosc=\"Warszawa\" adres=\"Polna 5 / 3\"/>",
             "<sprzedawca nazwa=\"  \" nip=\"\"><adres-telefon kod-pocztowy=\"\" miejscowosc=\"\" adres=\"\"/>"}})},
        {"street lines without house or without street",
         [](Dokument&) {},
         [this] {
             // Without a street the line starts with the house number, "5 / 3".
             Exec("UPDATE FIRMY SET ADRULICA = NULL WHERE KLUCZ = 1");
             // Without a house number the flat still follows its slash, "Chałubińskiego / 2", with
             // a single blank where the number was missing.
             Exec("UPDATE FIRMY SET ADRDOM = NULL, ADRLOKAL = '2' WHERE KLUCZ = 3");
         },
         kFaktura, H({{"adres=\"Polna 5 / 3\"", "adres=\"5 / 3\""}, {"adres=\"Chałubińskiego 8\"", "adres=\"Chałubińskiego / 2\""}})},
        {"a correction of a correction names the head in four attributes and gives its own reason",
         [](Dokument& d) { d.klucz = 90; },
         [this] {
             // The middle of the chain. Its template 9 and its key 101 must not appear in the
             // expected header, where the corrected document is the head, FNFZ/90/2014.
             Dokument k;
             k.klucz = kKorekta;
             k.oryginal = 90;
             k.szablon = 9;
             Zapisz(k);
             Dokument d;
             d.klucz = kKorektaKorekty;
             d.oryginal = kKorekta;
             d.szablon = 8;
             // The issue date is expected in the header, this sale date is not: data-dost-wyk
             // comes from the head, 2014-08-31, although the document written has one of its own.
             d.dataWyst = "2014-10-07";
             d.dataSprz = "2014-10-06";
             d.przyczyna = "Korekta liczby porad";
             Zapisz(d);
             // Gives the head values no other document has, after it was stored with the defaults.
             // Its issue date becomes data-wyst-dok-kor, its sale date data-dost-wyk and its
             // template 6 id-szablonu-kor.
             Exec("UPDATE DOKUMENTYKSIEGOWE SET DATA_WYST = '2014-09-01', DATA_SPRZ = '2014-08-31', "
                  "SZABLON_RACH_NFZ = 6 WHERE KLUCZ = 90");
         },
         kKorektaKorekty,
         H({{"numer-dok=\"FNFZ/100/2014\"", "numer-dok=\"FNFZ/102/2014/K\""}, {"typ-dok=\"P\"", "typ-dok=\"K\""},
            {"typ-dokum=\"11\"", "typ-dokum=\"11\" numer-dok-koryg=\"FNFZ/90/2014\" data-wyst-dok-kor=\"2014-09-01\" "
                                 "przyczyna-korekty=\"Korekta liczby porad\""},
            {"data-wystawienia=\"2014-10-02\"", "data-wystawienia=\"2014-10-07\""},
            {"data-dost-wyk=\"2014-09-30\"", "data-dost-wyk=\"2014-08-31\""},
            {kSz, "<na-podst-szablonu id-szablonu=\"8\" id-szablonu-kor=\"6\"/>"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Every case starts from the same state, since the cases change documents, firms and a
        // setting and all run in one test against one database.
        Exec("DELETE FROM SPECYFIKACJAFAKTURY");
        Exec("DELETE FROM DOKUMENTYKSIEGOWE");
        zmienne_.WriteAsString("Firma", "Klucz", "1");
        // The firms are rebuilt with the values of SetUp, because some cases set columns to null.
        // The two lists and the base header have to be kept alike.
        Exec("DELETE FROM FIRMY");
        Firma(1, "Przychodnia Zdrowie", "Sp. z o.o.", "", "123-456-78-90", "123456785", "00-950", " Warszawa ",
              "Polna", "5", "3", "22 111 11 11", "22 111 11 12", 0);
        Firma(2, "Centrala", "", "", "107-00-01-187", "015817669", "02-390", "Warszawa", "Grójecka", "186", "",
              "22 572 60 00", "", 0);
        Firma(3, "Mazowiecki Oddział Wojewódzki", "NFZ", "", "1070001057", "", "02-390", "Warszawa",
              "Chałubińskiego", "8", "", "", "22 111 22 33", 2);
        Dokument d;
        // The order matters: the document is changed, then stored, and only then does the case's
        // second step run, as its updates need the row to exist.
        c.dokument(d);
        Zapisz(d);
        c.dane();
        const std::string fakt = Fakt(c.klucz, k1Pazdziernika);
        // The cut ends at the VAT summary, which directly follows the header only because these
        // documents have no lines; with lines the positions would be part of it.
        EXPECT_EQ(Wycinek(fakt, "<naglowek-dok", "<podsum-vat"), c.expected);
        EXPECT_EQ(messageschemas::SchemaErrors("fakt_2_1_test.xsd", fakt.substr(3)), "");
    }
}

// Both signed forms verify with xmlsec1 against the test CA; the enveloped
// one still validates with its signature as the root's last child, the
// enveloping one carries the invoice inside its signature.
TEST_F(FakturaElektr, BothSignedFormsVerifyAgainstTheTestCertificate)
{
    FakturaWzorcowa();
    using namespace qel::testing;
    const std::string haslo = "Haslo#Faktury1";
    CertOptions c;
    c.cn = "Testowe CA";
    c.ca = true;
    c.serial = std::string("\x01", 1);
    // Issued with no issuer above it, so this certificate is the root that xmlsec1 is told to
    // trust; the signer's one below is issued by it, and verification has to follow that step.
    const Issued ca = Issue(c, nullptr);
    CertOptions w;
    w.cn = "Przychodnia Zdrowie";
    const Issued wystawca = Issue(w, &ca);
    // The certificate store and the working files get folders of their own, because the writer's
    // folder must still be empty when the text alone has been asked for.
    TempDir magazyn, praca;
    // The loaded certificate and the signing settings are shared by the whole program, not held by
    // the fixture. They are reset before use so that nothing of an earlier test counts, and the
    // certificate is forgotten again at the end.
    ZapomnijCert();
    qel::Ustawienia() = UstawieniaPodpisu{};
    qel::Ustawienia().magazyn.katalogCertyfikatow = magazyn.path().string();
    // Only the CA certificate is written for xmlsec1. The signer's certificate is not handed over,
    // so it has to be found in the signed file itself.
    const std::string caPem = praca.file("ca.pem", ca.certPem());
    // The bundle holds the signer's key under the same password that opens it here; from then on
    // the signing calls below need no certificate argument.
    WczytajCert(wystawca.pemBundle(haslo), haslo);

    HostFakturyNFZ host(*system_, 2014, 10);
    host.DokumentyKsiegowe().QuickExecSQL("SELECT * FROM DokumentyKsiegowe WHERE klucz = ?", {}, {Variant(kFaktura)});
    FakturaElektronicznaNFZ fakt(*system_, host, xml_, UstawieniaFaktury(k1Pazdziernika));
    // The text alone: no file is named, none is written.
    const std::string tekst = fakt.ZapiszFaktureElektrDoXMLNFZ("");
    // The folder is a better witness than a file name: it would show a file under any name, a
    // temporary one included.
    EXPECT_TRUE(std::filesystem::is_empty(katalog_));

    const std::string koperta = (katalog_ / "FRA_podpisana.xml").string();
    // With false the signature is put inside the invoice. The text that goes in is the writer's
    // result, so the amounts checked here are those of the golden invoice.
    const std::string podpisany = PodpiszFaktureElektrNFZ(tekst, false, koperta);
    EXPECT_EQ(Plik(koperta), podpisany);
    std::string out;
    // The verdict is the exit code. Error output is merged into the captured text so that a
    // failure prints the tool's own reason.
    EXPECT_EQ(RunCommand("xmlsec1 --verify --trusted-pem " + caPem + " " + koperta + " 2>&1", &out), 0) << out;
    EXPECT_NE(podpisany.find("</podsum-dok>"), std::string::npos);
    // Searching from the signature onwards finds no further summary element, so the signature
    // stands behind the invoice's content.
    EXPECT_EQ(podpisany.find("<podsum-dok", podpisany.find("Signature")), std::string::npos);
    // Nothing is cut off here, unlike after Fakt: the signed text was made from the writer's
    // result, which has no byte-order mark.
    EXPECT_EQ(messageschemas::SchemaErrors("fakt_2_1_test.xsd", podpisany), "");

    const std::string xades = (katalog_ / "FRA_xades.xml").string();
    // With true the signature is the outer element and the invoice lies within it, so this file is
    // not checked against the invoice's schema, whose root is "komunikat".
    PodpiszFaktureElektrNFZ(tekst, true, xades);
    const std::string otoczony = Plik(xades);
    EXPECT_EQ(RunCommand("xmlsec1 --verify --trusted-pem " + caPem + " " + xades + " 2>&1", &out), 0) << out;
    // The position tells the two forms apart: here the signature opens before the invoice does.
    EXPECT_LT(otoczony.find("Signature"), otoczony.find("<komunikat"));
    EXPECT_NE(otoczony.find("SignedProperties"), std::string::npos);
    // A changed amount breaks both.
    const std::string zmieniony = praca.file("zmieniony.xml", ReplaceFirst(podpisany, "kwota=\"1595.09\"", "kwota=\"1595.10\""));
    // One digit of the header's amount differs and the signature is untouched, so the digest of
    // the content no longer matches and the tool must end with something other than 0.
    EXPECT_NE(RunCommand("xmlsec1 --verify --trusted-pem " + caPem + " " + zmieniony + " 2>&1", &out), 0);
    ZapomnijCert();
}

// The rules of the summaries, each on a document of its own: the rate
// entries of an invoice and of a correction, the document sums and the
// amount in words.
TEST_F(FakturaElektr, TheRulesOfTheSumsInOneTable)
{
    // Builds the entry of one VAT rate. An invoice gives the current sums alone; a correction
    // gives `pierw` and `kor` as well. The two belong together, as `kor` is appended without a
    // check of its own whenever `pierw` is set.
    auto Stawka = [](const char* stawka, const char* akt, const char* pierw = nullptr, const char* kor = nullptr) {
        std::string s = std::string("<podsum-stawki-vat stawka-vat=\"") + stawka + "\"><podsum-stawki-vat-wart-akt " + akt + "/>";
        if (pierw)
            s += std::string("<podsum-stawki-vat-wart-pierw ") + pierw + "/><podsum-stawki-vat-wart-kor " + kor + "/>";
        return s + "</podsum-stawki-vat>";
    };
    // Builds the document summary with the same rule for its last two arguments. The amount and
    // its words are separate arguments since they come from the stored total and not from the sums
    // beside them.
    auto Dok = [](const char* kwota, const char* slownie, const char* akt, const char* pierw = nullptr,
                  const char* kor = nullptr) {
        std::string s = std::string("<podsum-dok do-zaplaty-kwota=\"") + kwota + "\" do-zaplaty-slownie=\"" + slownie +
                        "\"><podsum-dok-faktury><podsum-dok-wart-akt " + akt + "/>";
        if (pierw)
            s += std::string("<podsum-dok-wart-pierw ") + pierw + "/><podsum-dok-wart-kor " + kor + "/>";
        return s + "</podsum-dok-faktury></podsum-dok>";
    };
    struct Case {
        const char* rule;
        // Stored as RAZEM and expected as the amount to pay with its words. Above 0 the words
        // begin "Do zapłaty:", at 0 and below "Do zwrotu:", and a negative amount is spelled with
        // "minus".
        double razem;
        // Used only as zero or not zero; the helper that stores the document sets the actual link
        // itself.
        int oryginal;
        // In the correction case the sums are current 150 + 25 + 23 = 198 net and first 200 + 50 +
        // 4 = 254. Product 505 with distinguisher 2 has a gross of 50 on both sides and is left
        // out of both, although its net changed from 46.30 to 50.
        std::vector<Linia> linie;
        // Covers the text from the VAT summary to the end of the root, so it also states that
        // nothing follows the document summary.
        std::string expected;
    } cases[] = {
        {"two VAT types in the order of the types, one document sum", 118.6, 0,
         {{1, 501, 1, "N", 0, 1, 10, 0, 10, 0.8, 10.8, 0, "A"}, {2, 501, 1, "N", 0, 1, 100, 0, 100, 0, 100, 0, "Z"},
          {3, 501, 1, "N", 0, 1, 7.8, 0, 7.8, 0, 7.8, 0, "Z"}},
         "<podsum-vat>" + Stawka("8", "wart-netto=\"10.00\" wart-vat=\"0.80\" wart-brutto=\"10.80\"") +
             Stawka("zw", "wart-netto=\"107.80\" wart-vat=\"0.00\" wart-brutto=\"107.80\"") + "</podsum-vat>" +
             Dok("118.60", "Do zapłaty:sto osiemnaście  zł sześćdziesiąt gr",
                 "wart-netto=\"117.80\" wart-vat=\"0.80\" wart-brutto=\"118.60\"")},
        {"a type whose gross sums to 0 has no entry, its net and VAT still count", 0, 0,
         {{1, 501, 1, "N", 0, 1, 10, 0, 10, 0.8, 10.8, 0, "A"}, {2, 501, 1, "N", 0, 1, -10, 0, -10, -0.8, -10.8, 0, "A"},
          {3, 501, 1, "N", 0, 1, 5, 0, 5.01, -0.01, 5, 0, "X"}, {4, 501, 1, "N", 0, 1, -5, 0, -5, 0, -5, 0, "X"}},
         "<podsum-vat/>" + Dok("0.00", "Do zwrotu:zero zł zero gr",
                               "wart-netto=\"0.01\" wart-vat=\"-0.01\" wart-brutto=\"0.00\"")},
        {"an invoice without lines", 0, 0, {},
         "<podsum-vat/>" + Dok("0.00", "Do zwrotu:zero zł zero gr",
                               "wart-netto=\"0.00\" wart-vat=\"0.00\" wart-brutto=\"0.00\"")},
        {"a line no position shows still counts", 0.5, 0,
         {{1, 506, 1, "N", 0, 1, 10, 0, 10, 0.8, 10.8, 0, "A"}},
         "<podsum-vat>" + Stawka("8", "wart-netto=\"10.00\" wart-vat=\"0.80\" wart-brutto=\"10.80\"") + "</podsum-vat>" +
             Dok("0.50", "Do zapłaty:zero zł pięćdziesiąt gr",
                 "wart-netto=\"10.00\" wart-vat=\"0.80\" wart-brutto=\"10.80\"")},
        {"1234.56 in words", 1234.56, 0, {},
         "<podsum-vat/>" + Dok("1234.56", "Do zapłaty:jeden tysiąc dwieście trzydzieści cztery  zł pięćdziesiąt sześć gr",
                               "wart-netto=\"0.00\" wart-vat=\"0.00\" wart-brutto=\"0.00\"")},
        {"2000000 in words", 2000000, 0, {},
         "<podsum-vat/>" + Dok("2000000.00", "Do zapłaty:dwa miliony  zł zero gr",
                               "wart-netto=\"0.00\" wart-vat=\"0.00\" wart-brutto=\"0.00\"")},
        {"12000 in words", 12000, 0, {},
         "<podsum-vat/>" + Dok("12000.00", "Do zapłaty:dwanaście tysięcy  zł zero gr",
                               "wart-netto=\"0.00\" wart-vat=\"0.00\" wart-brutto=\"0.00\"")},
        {"a correction lowering the gross by 100.00; combinations alternating between two types, one entry a type "
         "in the order of first occurrence; a removed one under its first type; an unchanged one adds nothing",
         -100, kFaktura,
         {{1, 501, 1, "N", 0, 1, 200, 0, 200, 0, 200, 0, "Z", 1},
          {2, 501, 1, "N", 0, 1, 150, 0, 150, 0, 150, 0, "Z"},
          {3, 504, 1, "N", 0, 1, 50, 0, 50, 4, 54, 0, "A", 2},
          {4, 504, 1, "N", 0, 1, 25, 0, 25, 2, 27, 0, "A"},
          {5, 505, 1, "N", 0, 1, 23, 0, 23, 0, 23, 0, "Z"},
          {6, 505, 2, "N", 0, 1, 50, 0, 46.3, 3.7, 50, 0, "A", 3},
          {7, 505, 2, "N", 0, 1, 50, 0, 50, 0, 50, 0, "A"},
          {8, 502, 0, "N", 0, 1, 4, 0, 4, 0, 4, 0, "A", 4}},
         "<podsum-vat>" +
             Stawka("zw", "wart-netto=\"173.00\" wart-vat=\"0.00\" wart-brutto=\"173.00\"",
                    "wart-netto=\"200.00\" wart-vat=\"0.00\" wart-brutto=\"200.00\"",
                    "wart-netto=\"-27.00\" wart-vat=\"0.00\" wart-brutto=\"-27.00\"") +
             Stawka("8", "wart-netto=\"25.00\" wart-vat=\"2.00\" wart-brutto=\"27.00\"",
                    "wart-netto=\"54.00\" wart-vat=\"4.00\" wart-brutto=\"58.00\"",
                    "wart-netto=\"-29.00\" wart-vat=\"-2.00\" wart-brutto=\"-31.00\"") +
             "</podsum-vat>" +
             Dok("-100.00", "Do zwrotu:minus sto  zł zero gr",
                 "wart-netto=\"198.00\" wart-vat=\"2.00\" wart-brutto=\"200.00\"",
                 "wart-netto=\"254.00\" wart-vat=\"4.00\" wart-brutto=\"258.00\"",
                 "wart-netto=\"-56.00\" wart-vat=\"-2.00\" wart-brutto=\"-58.00\"")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        Dokument d;
        d.razem = c.razem;
        // Storing comes first and removes the previous case's rows; its result is the key to
        // write, 100 for an invoice and 101 for a correction.
        const std::string fakt = Fakt(NowyZLiniami(d, c.oryginal != 0, c.linie), k1Pazdziernika);
        EXPECT_EQ(Wycinek(fakt, "<podsum-vat", "</komunikat>"), c.expected);
        EXPECT_EQ(messageschemas::SchemaErrors("fakt_2_1_test.xsd", fakt.substr(3)), "");
    }
}

// Amounts are summed exactly: sums floating point gets wrong come out as
// written, in the position and in the summaries alike.
TEST_F(FakturaElektr, ManySmallAmountsSumExactly)
{
    struct Case {
        const char* rule;
        int lines;
        // Kept as text because it serves twice unchanged: as a number in the statement and as the
        // price in the expected file, "0.15" or "0.01". A conversion in between could add the very
        // error the test looks for.
        const char* amount;
        // The expected sum as the file spells it, with two places; the stored total is converted
        // from the same text.
        const char* total;
        const char* words;
        // Each line has a quantity of 1, so the number of lines comes back with four places: 2
        // lines as "2.0000".
        const char* quantity;
    } cases[] = {
        {"0.1 + 0.2", 2, "0.15", "0.30", "zero zł trzydzieści gr", "2.0000"},
        {"10 000 positions of 0.01", 10000, "0.01", "100.00", "sto  zł zero gr", "10000.0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        Dokument d;
        d.razem = std::stod(c.total);
        // Stores the header with no lines and clears the previous case; the statement below then
        // adds the lines to the document by its key.
        NowyZLiniami(d, false, {});
        // The lines in one statement (0.1 + 0.2: a line of 0.10 and one of 0.20, the last price 0.15).
        const std::string kwota = c.lines == 2 ? "IIF(N.I = 1, 0.1, 0.2)" : c.amount;
        // C is the digits 0 to 9, taken from Firebird's one-row table RDB$DATABASE, and N joins it
        // with itself four times to count from 1 (0, 0, 0, 0) to 10000 (9, 9, 9, 9). The final
        // condition keeps as many as the case wants, and the counter is also the line number,
        // which keeps LP unique.
        Exec("INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, LP, PRODUKT_UMOWY, WYROZNIK_NFZ, KAPITACJA_NFZ, ILOSC, CENA, "
             "WAGA_NFZ, NETTO, VAT, BRUTTO, DOPLATA_PACJ, TYPVAT) "
             "WITH C AS (SELECT 0 AS X FROM RDB$DATABASE UNION ALL SELECT 1 FROM RDB$DATABASE UNION ALL "
             "SELECT 2 FROM RDB$DATABASE UNION ALL SELECT 3 FROM RDB$DATABASE UNION ALL SELECT 4 FROM RDB$DATABASE "
             "UNION ALL SELECT 5 FROM RDB$DATABASE UNION ALL SELECT 6 FROM RDB$DATABASE UNION ALL "
             "SELECT 7 FROM RDB$DATABASE UNION ALL SELECT 8 FROM RDB$DATABASE UNION ALL SELECT 9 FROM RDB$DATABASE), "
             "N AS (SELECT A.X * 1000 + B.X * 100 + C1.X * 10 + D.X + 1 AS I FROM C A CROSS JOIN C B CROSS JOIN C C1 "
             "CROSS JOIN C D) "
             "SELECT " + std::to_string(kFaktura) + ", N.I, 501, 1, 'N', 1, " + c.amount + ", 0, " + kwota + ", 0, " +
             kwota + ", 0, 'Z' FROM N WHERE N.I <= " + std::to_string(c.lines));
        const std::string fakt = Fakt(kFaktura, k1Pazdziernika);
        const std::string t = c.total;
        // The blank at the end of the start mark makes it match the element with attributes and
        // not the VAT element inside it. All lines share product and distinguisher, so there is a
        // single position to find.
        EXPECT_EQ(Wycinek(fakt, "<rozlicz-ilosc-wart-akt ", "</rozlicz-ilosc-poz-umowy>"),
                  std::string("<rozlicz-ilosc-wart-akt cena-stawka-brutto=\"") + c.amount + "\" lb-jedn-rozlicz=\"" +
                      c.quantity + "\" oplata-plat=\"" + t + "\" doplata-pacj=\"0.00\"><rozlicz-ilosc-wart-akt-vat "
                      "cena-stawka-netto=\"" + c.amount + "\" stawka-vat=\"zw\" wart-netto=\"" + t +
                      "\" wart-vat=\"0.00\"/></rozlicz-ilosc-wart-akt>");
        // The same total is expected at three levels, rate, document and amount to pay, so an
        // error that crept in at one of them would show as a difference there.
        EXPECT_EQ(Wycinek(fakt, "<podsum-vat", "</komunikat>"),
                  "<podsum-vat><podsum-stawki-vat stawka-vat=\"zw\"><podsum-stawki-vat-wart-akt wart-netto=\"" + t +
                      "\" wart-vat=\"0.00\" wart-brutto=\"" + t + "\"/></podsum-stawki-vat></podsum-vat>"
                      "<podsum-dok do-zaplaty-kwota=\"" + t + "\" do-zaplaty-slownie=\"Do zapłaty:" + c.words +
                      "\"><podsum-dok-faktury><podsum-dok-wart-akt wart-netto=\"" + t + "\" wart-vat=\"0.00\" "
                      "wart-brutto=\"" + t + "\"/></podsum-dok-faktury></podsum-dok>");
        EXPECT_EQ(messageschemas::SchemaErrors("fakt_2_1_test.xsd", fakt.substr(3)), "");
    }
}

// The rules of the positions, each on a document of its own: the running
// sums and the last price, rounding, the capitation services, the runs of
// distinguishers, the rate texts, the lines without plan, and the
// correction's numbers, unchanged, removed and added combinations.
TEST_F(FakturaElektr, TheRulesOfThePositionsInOneTable)
{
    // Wraps the content of one position. `nr` is the complete attribute text and not a number,
    // because a correction writes two of them, nr-pozycji and nr-pozycji-koryg. The unit differs
    // by kind: "PUNKT" for an invoice by quantity, "usługa" for its correction and "deklaracja"
    // for capitation.
    auto Poz = [](const char* nr, const char* kod, const char* wyr, const char* nazwa, const char* jm,
                  const std::string& wnetrze) {
        return std::string("<dane-pozycji ") + nr + " zakres-swiadcz=\"" + kod + "\" wyroznik=\"" + wyr +
               "\" nazwa-towaru=\"" + nazwa + "\" jednostka-miary=\"" + jm + "\">" + wnetrze + "</dane-pozycji>";
    };
    // The single state an invoice by quantity has: gross values in the outer element, net price,
    // rate and VAT in the inner one.
    auto Ilosc = [](const char* akt, const char* vat) {
        return std::string("<rozlicz-ilosc-poz-umowy><rozlicz-ilosc-wart-akt ") + akt + "><rozlicz-ilosc-wart-akt-vat " +
               vat + "/></rozlicz-ilosc-wart-akt></rozlicz-ilosc-poz-umowy>";
    };
    // One service of a capitation position in its current state only. The correction case below
    // spells its services out, because there the first state uses other attribute names,
    // cena-stawka-baz without "-brutto".
    auto Sw = [](const char* kod, const char* nazwa, const char* akt, const char* vat) {
        return std::string("<swiadczenie kod-swiadcz=\"") + kod + "\" nazwa-swiadcz=\"" + nazwa + "\"><swiadcz-wart-akt " +
               akt + "><swiadcz-wart-akt-vat " + vat + "/></swiadcz-wart-akt></swiadczenie>";
    };
    // Holds all services of one position, so a test passes several of them joined in the order
    // expected.
    auto Kap = [](const std::string& uslugi) {
        return "<rozlicz-ilosc-poz-kap-umowy>" + uslugi + "</rozlicz-ilosc-poz-kap-umowy>";
    };
    // A quantity triple of a correction: current, first, correction.
    auto Trojka = [](const char* akt, const char* aktVat, const char* pierw, const char* pierwVat, const char* kor,
                     const char* korVat) {
        // In the third part quantities and amounts are differences while the price is that of the
        // current state. From 1 to 2 units at 10.00 it has quantity 1 at 10.00; for a removed
        // product it has -1.0000 at the price 0.00. It also carries no rate.
        return std::string("<rozlicz-ilosc-poz-umowy><rozlicz-ilosc-wart-akt ") + akt + "><rozlicz-ilosc-wart-akt-vat " +
               aktVat + "/></rozlicz-ilosc-wart-akt><rozlicz-ilosc-wart-pierw " + pierw +
               "><rozlicz-ilosc-wart-pierw-vat " + pierwVat + "/></rozlicz-ilosc-wart-pierw><rozlicz-ilosc-wart-kor " +
               kor + "><rozlicz-ilosc-wart-kor-vat " + korVat + "/></rozlicz-ilosc-wart-kor></rozlicz-ilosc-poz-umowy>";
    };
    // These two codes repeat products 501 and 502 of SetUp and have to change with them.
    const char* kPorady = "5.01.00.0000089";
    const char* kKap = "01.0010.094.01";
    struct Case {
        const char* rule;
        // The mark of the document, separate from the mark on each line; the capitation cases set
        // both, as a real document would have them.
        std::string kapitacja;
        bool korekta;
        // The rounding cases rest on four places: 0.00004 becomes 0.0000 before the next 0.00004
        // is added, so two such lines give 0.0000, whereas a single 0.00008 gives 0.0001. The rate
        // case rests on two: 2.01 x 0.5 = 1.005 is written as 1.01.
        std::vector<Linia> linie;
        // The whole "pozycje" element, or the short marker where no position is expected at all: a
        // gross of 20 restated and 20 billed again, though as 4 x 5 instead of 2 x 10, leaves
        // nothing to correct.
        std::string expected;
    } cases[] = {
        {"three lines of one product sum to one position with the last price", "N", false,
         {{1, 501, 1, "N", 0, 10, 9.5, 0, 100, 0, 100, 0, "Z"}, {2, 501, 1, "N", 0, 20.5, 10, 0, 205, 0, 205, 0, "Z"},
          {3, 501, 1, "N", 0, 5, 10.5, 0, 50, 0, 50, 0, "Z"}},
         "<pozycje>" +
             Poz("nr-pozycji=\"1\"", kPorady, "1", "PORADY SPECJALISTYCZNE", "PUNKT",
                 Ilosc("cena-stawka-brutto=\"10.50\" lb-jedn-rozlicz=\"35.5000\" oplata-plat=\"355.00\" doplata-pacj=\"0.00\"",
                       "cena-stawka-netto=\"10.50\" stawka-vat=\"zw\" wart-netto=\"355.00\" wart-vat=\"0.00\"")) +
             "</pozycje>"},
        {"the sums are rounded after every addition: 0.00004 twice is 0.0000", "N", false,
         {{1, 501, 1, "N", 0, 0.00004, 1, 0, 0, 0, 0, 0, "A"}, {2, 501, 1, "N", 0, 0.00004, 1, 0, 0, 0, 0, 0, "A"}},
         "<pozycje>" +
             Poz("nr-pozycji=\"1\"", kPorady, "1", "PORADY SPECJALISTYCZNE", "PUNKT",
                 Ilosc("cena-stawka-brutto=\"1.00\" lb-jedn-rozlicz=\"0.0000\" oplata-plat=\"0.00\" doplata-pacj=\"0.00\"",
                       "cena-stawka-netto=\"1.00\" stawka-vat=\"8\" wart-netto=\"0.00\" wart-vat=\"0.00\"")) +
             "</pozycje>"},
        {"where one line of 0.00008 is 0.0001; a type without a rate text gives zw", "N", false,
         {{1, 501, 1, "N", 0, 0.00008, 1, 0, 0, 0, 0, 0, "X"}},
         "<pozycje>" +
             Poz("nr-pozycji=\"1\"", kPorady, "1", "PORADY SPECJALISTYCZNE", "PUNKT",
                 Ilosc("cena-stawka-brutto=\"1.00\" lb-jedn-rozlicz=\"0.0001\" oplata-plat=\"0.00\" doplata-pacj=\"0.00\"",
                       "cena-stawka-netto=\"1.00\" stawka-vat=\"zw\" wart-netto=\"0.00\" wart-vat=\"0.00\"")) +
             "</pozycje>"},
        {"price 2.01 and weight 0.5 give the rate 1.01; two lines of a service give one service with the first values",
         "T", false,
         {{1, 502, 0, "T", 21, 10, 2.01, 0.5, 10.1, 0, 10.1, 0, "Z"}, {2, 502, 0, "T", 21, 20, 2.01, 0.5, 20.2, 0, 20.2, 0, "Z"}},
         "<pozycje>" +
             Poz("nr-pozycji=\"1\"", kKap, "0", "STAWKA KAPITACYJNA", "deklaracja",
                 Kap(Sw("S-21", "Porada lekarza POZ",
                        "wsp-koryg=\"0.5000\" cena-stawka-baz-brutto=\"2.01\" stawka-kapitacyjna-brutto=\"1.01\" lb-osob=\"10\" oplata-plat=\"10.10\"",
                        "stawka-kapitacyjna-netto=\"1.01\" stawka-vat=\"zw\" wart-netto=\"10.10\" wart-vat=\"0.00\""))) +
             "</pozycje>"},
        {"positions of distinguishers 1 and 2 starting with the same service each get it; a transport line is a declaration too",
         "T", false,
         {{1, 502, 1, "T", 21, 1, 2, 1, 2, 0, 2, 0, "Z"}, {2, 502, 2, "P", 21, 3, 2, 1, 6, 0, 6, 0, "Z"}},
         "<pozycje>" +
             Poz("nr-pozycji=\"1\"", kKap, "1", "STAWKA KAPITACYJNA", "deklaracja",
                 Kap(Sw("S-21", "Porada lekarza POZ",
                        "wsp-koryg=\"1.0000\" cena-stawka-baz-brutto=\"2.00\" stawka-kapitacyjna-brutto=\"2.00\" lb-osob=\"1\" oplata-plat=\"2.00\"",
                        "stawka-kapitacyjna-netto=\"2.00\" stawka-vat=\"zw\" wart-netto=\"2.00\" wart-vat=\"0.00\""))) +
             Poz("nr-pozycji=\"2\"", kKap, "2", "STAWKA KAPITACYJNA", "deklaracja",
                 Kap(Sw("S-21", "Porada lekarza POZ",
                        "wsp-koryg=\"1.0000\" cena-stawka-baz-brutto=\"2.00\" stawka-kapitacyjna-brutto=\"2.00\" lb-osob=\"3\" oplata-plat=\"6.00\"",
                        "stawka-kapitacyjna-netto=\"2.00\" stawka-vat=\"zw\" wart-netto=\"6.00\" wart-vat=\"0.00\""))) +
             "</pozycje>"},
        {"alternating distinguishers 1, 2, 1 give three positions; a product without plan row is left out", "N", false,
         {{1, 501, 1, "N", 0, 1, 1, 0, 1, 0, 1, 0, "A"}, {2, 501, 2, "N", 0, 2, 1, 0, 2, 0, 2, 0, "A"},
          {3, 501, 1, "N", 0, 3, 1, 0, 3, 0, 3, 0, "A"}, {4, 506, 1, "N", 0, 4, 1, 0, 4, 0, 4, 0, "A"}},
         "<pozycje>" +
             Poz("nr-pozycji=\"1\"", kPorady, "1", "PORADY SPECJALISTYCZNE", "PUNKT",
                 Ilosc("cena-stawka-brutto=\"1.00\" lb-jedn-rozlicz=\"1.0000\" oplata-plat=\"1.00\" doplata-pacj=\"0.00\"",
                       "cena-stawka-netto=\"1.00\" stawka-vat=\"8\" wart-netto=\"1.00\" wart-vat=\"0.00\"")) +
             Poz("nr-pozycji=\"2\"", kPorady, "2", "PORADY SPECJALISTYCZNE", "PUNKT",
                 Ilosc("cena-stawka-brutto=\"1.00\" lb-jedn-rozlicz=\"2.0000\" oplata-plat=\"2.00\" doplata-pacj=\"0.00\"",
                       "cena-stawka-netto=\"1.00\" stawka-vat=\"8\" wart-netto=\"2.00\" wart-vat=\"0.00\"")) +
             Poz("nr-pozycji=\"3\"", kPorady, "1", "PORADY SPECJALISTYCZNE", "PUNKT",
                 Ilosc("cena-stawka-brutto=\"1.00\" lb-jedn-rozlicz=\"3.0000\" oplata-plat=\"3.00\" doplata-pacj=\"0.00\"",
                       "cena-stawka-netto=\"1.00\" stawka-vat=\"8\" wart-netto=\"3.00\" wart-vat=\"0.00\"")) +
             "</pozycje>"},
        {"a correction numbers its positions by the runs of each side (1/1, 2/1, 2/2) and restates a removed "
         "combination under its first rate", "N", true,
         {{1, 501, 1, "N", 0, 1, 10, 0, 10, 0, 10, 0, "Z", 1}, {2, 501, 1, "N", 0, 2, 10, 0, 20, 0, 20, 0, "Z"},
          {3, 504, 1, "N", 0, 1, 5, 0, 5, 0.4, 5.4, 0, "A", 2}, {4, 505, 1, "N", 0, 1, 7, 0, 7, 0, 7, 0, "Z"}},
         "<pozycje>" +
             Poz("nr-pozycji=\"1\" nr-pozycji-koryg=\"1\"", kPorady, "1", "PORADY SPECJALISTYCZNE", "usługa",
                 Trojka("cena-stawka-brutto=\"10.00\" lb-jedn-rozlicz=\"2.0000\" oplata-plat=\"20.00\" doplata-pacj=\"0.00\"",
                        "cena-stawka-netto=\"10.00\" stawka-vat=\"zw\" wart-netto=\"20.00\" wart-vat=\"0.00\"",
                        "cena-stawka-brutto=\"10.00\" lb-jedn-rozlicz=\"1.0000\" oplata-plat=\"10.00\" doplata-pacj=\"0.00\"",
                        "cena-stawka-netto=\"10.00\" stawka-vat=\"zw\" wart-netto=\"10.00\" wart-vat=\"0.00\"",
                        "cena-stawka-brutto=\"10.00\" lb-jedn-rozlicz=\"1.0000\" oplata-plat=\"10.00\" doplata-pacj=\"0.00\"",
                        "cena-stawka-netto=\"10.00\" wart-netto=\"10.00\" wart-vat=\"0.00\"")) +
             Poz("nr-pozycji=\"2\" nr-pozycji-koryg=\"1\"", "5.01.00.0000090", "1", "PORADY ZABIEGOWE", "usługa",
                 Trojka("cena-stawka-brutto=\"0.00\" lb-jedn-rozlicz=\"0.0000\" oplata-plat=\"0.00\" doplata-pacj=\"0.00\"",
                        "cena-stawka-netto=\"0.00\" stawka-vat=\"8\" wart-netto=\"0.00\" wart-vat=\"0.00\"",
                        "cena-stawka-brutto=\"5.00\" lb-jedn-rozlicz=\"1.0000\" oplata-plat=\"5.40\" doplata-pacj=\"0.00\"",
                        "cena-stawka-netto=\"5.00\" stawka-vat=\"8\" wart-netto=\"5.00\" wart-vat=\"0.40\"",
                        "cena-stawka-brutto=\"0.00\" lb-jedn-rozlicz=\"-1.0000\" oplata-plat=\"-5.40\" doplata-pacj=\"0.00\"",
                        "cena-stawka-netto=\"0.00\" wart-netto=\"-5.00\" wart-vat=\"-0.40\"")) +
             Poz("nr-pozycji=\"2\" nr-pozycji-koryg=\"2\"", "5.01.00.0000091", "1", "DIAGNOSTYKA", "usługa",
                 Trojka("cena-stawka-brutto=\"7.00\" lb-jedn-rozlicz=\"1.0000\" oplata-plat=\"7.00\" doplata-pacj=\"0.00\"",
                        "cena-stawka-netto=\"7.00\" stawka-vat=\"zw\" wart-netto=\"7.00\" wart-vat=\"0.00\"",
                        "cena-stawka-brutto=\"0.00\" lb-jedn-rozlicz=\"0.0000\" oplata-plat=\"0.00\" doplata-pacj=\"0.00\"",
                        "cena-stawka-netto=\"0.00\" stawka-vat=\"zw\" wart-netto=\"0.00\" wart-vat=\"0.00\"",
                        "cena-stawka-brutto=\"7.00\" lb-jedn-rozlicz=\"1.0000\" oplata-plat=\"7.00\" doplata-pacj=\"0.00\"",
                        "cena-stawka-netto=\"7.00\" wart-netto=\"7.00\" wart-vat=\"0.00\"")) +
             "</pozycje>"},
        {"a capitation correction: a combination without service first in its position gets an empty service, "
         "a changed one its triple, an unchanged one nothing", "T", true,
         {{1, 502, 0, "T", 0, 1, 2, 1, 2, 0, 2, 0, "Z", 1},
          {2, 502, 0, "T", 21, 10, 2, 1, 20, 0, 20, 0, "Z", 2}, {3, 502, 0, "T", 21, 12, 2, 1, 24, 0, 24, 0, "Z"},
          {4, 502, 0, "T", 22, 5, 3, 1, 15, 0, 15, 0, "Z", 3}, {5, 502, 0, "T", 22, 5, 3, 1, 15, 0, 15, 0, "Z"}},
         "<pozycje>" +
             Poz("nr-pozycji=\"1\" nr-pozycji-koryg=\"0\"", kKap, "0", "STAWKA KAPITACYJNA", "deklaracja",
                 Kap("<swiadczenie kod-swiadcz=\"\" nazwa-swiadcz=\"\">"
                     "<swiadcz-wart-akt wsp-koryg=\"0.0000\" cena-stawka-baz-brutto=\"0.00\" stawka-kapitacyjna-brutto=\"0.00\" lb-osob=\"0\" oplata-plat=\"0.00\">"
                     "<swiadcz-wart-akt-vat stawka-kapitacyjna-netto=\"0.00\" stawka-vat=\"zw\" wart-netto=\"0.00\" wart-vat=\"0.00\"/></swiadcz-wart-akt>"
                     "<swiadcz-wart-pierw wsp-koryg=\"1.0000\" cena-stawka-baz=\"2.00\" stawka-kapitacyjna=\"2.00\" lb-osob=\"1\" oplata-plat=\"2.00\">"
                     "<swiadcz-wart-pierw-vat stawka-kapitacyjna-netto=\"2.00\" stawka-vat=\"zw\" wart-netto=\"2.00\" wart-vat=\"0.00\"/></swiadcz-wart-pierw>"
                     "<swiadcz-wart-kor stawka-kapitacyjna=\"0.00\" lb-osob=\"-1\" oplata-plat=\"-2.00\">"
                     "<swiadcz-wart-kor-vat stawka-kapitacyjna-netto=\"0.00\" wart-netto=\"-2.00\" wart-vat=\"0.00\"/></swiadcz-wart-kor></swiadczenie>"
                     "<swiadczenie kod-swiadcz=\"S-21\" nazwa-swiadcz=\"Porada lekarza POZ\">"
                     "<swiadcz-wart-akt wsp-koryg=\"1.0000\" cena-stawka-baz-brutto=\"2.00\" stawka-kapitacyjna-brutto=\"2.00\" lb-osob=\"12\" oplata-plat=\"24.00\">"
                     "<swiadcz-wart-akt-vat stawka-kapitacyjna-netto=\"2.00\" stawka-vat=\"zw\" wart-netto=\"24.00\" wart-vat=\"0.00\"/></swiadcz-wart-akt>"
                     "<swiadcz-wart-pierw wsp-koryg=\"1.0000\" cena-stawka-baz=\"2.00\" stawka-kapitacyjna=\"2.00\" lb-osob=\"10\" oplata-plat=\"20.00\">"
                     "<swiadcz-wart-pierw-vat stawka-kapitacyjna-netto=\"2.00\" stawka-vat=\"zw\" wart-netto=\"20.00\" wart-vat=\"0.00\"/></swiadcz-wart-pierw>"
                     "<swiadcz-wart-kor stawka-kapitacyjna=\"2.00\" lb-osob=\"2\" oplata-plat=\"4.00\">"
                     "<swiadcz-wart-kor-vat stawka-kapitacyjna-netto=\"2.00\" wart-netto=\"4.00\" wart-vat=\"0.00\"/></swiadcz-wart-kor></swiadczenie>")) +
             "</pozycje>"},
        {"a correction that changes no gross has no positions", "N", true,
         {{1, 501, 1, "N", 0, 2, 10, 0, 20, 0, 20, 0, "Z", 1}, {2, 501, 1, "N", 0, 4, 5, 0, 20, 0, 20, 0, "Z"}},
         "(no <pozycje>)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        Dokument d;
        d.kapitacja = c.kapitacja;
        const std::string fakt = Fakt(NowyZLiniami(d, c.korekta, c.linie), k1Pazdziernika);
        // The start mark includes the closing bracket, so it matches the list element as written
        // without attributes.
        const std::string pozycje = Wycinek(fakt, "<pozycje>", "<podsum-vat");
        // When there are no positions the cut is a marker followed by the entire file. Its first
        // 13 characters identify it, and it is shortened to the fixed text a case can name.
        EXPECT_EQ(pozycje.substr(0, 13) == "(no <pozycje>" ? std::string("(no <pozycje>)") : pozycje, c.expected);
        EXPECT_EQ(messageschemas::SchemaErrors("fakt_2_1_test.xsd", fakt.substr(3)), "");
    }
}

TEST_F(FakturaElektr, AFailedWriteReachesTheCallerAndLeavesNoFile)
{
    FakturaWzorcowa();
    // The host and the writer are made here instead of through Fakt, because the same writer
    // object has to live through two failures and then succeed.
    HostFakturyNFZ host(*system_, 2014, 10);
    host.DokumentyKsiegowe().QuickExecSQL("SELECT * FROM DokumentyKsiegowe WHERE klucz = ?", {}, {Variant(kFaktura)});
    FakturaElektronicznaNFZ fakt(*system_, host, xml_, UstawieniaFaktury(k1Pazdziernika));
    // A folder that does not exist: nothing is written anywhere.
    EXPECT_THROW(fakt.ZapiszFaktureElektrDoXMLNFZ((katalog_ / "brak" / "FRA.xml").string()), Error);
    // The writer must not create the missing folder on its way to failing.
    EXPECT_FALSE(std::filesystem::exists(katalog_ / "brak"));
    // A database error while the lines are read: the old file stays as it
    // was and no other file is left.
    const std::string plik = (katalog_ / "FRA.xml").string();
    // The stream is a temporary, closed at the end of this statement, so the old content is on
    // disk before the writer starts.
    std::ofstream(plik) << "stary";
    // Renaming a column the lines are read with makes the failure come from the database after the
    // header data could be read, which is later than the failure of the path above.
    Exec("ALTER TABLE SWIADCZENIA ALTER COLUMN SYMBOL TO SYMBOL_X");
    EXPECT_THROW(fakt.ZapiszFaktureElektrDoXMLNFZ(plik), Error);
    EXPECT_EQ(Plik(plik), "stary");
    std::vector<std::string> pliki;
    for (const auto& e : std::filesystem::directory_iterator(katalog_)) pliki.push_back(e.path().filename().string());
    // The complete listing is compared, so a half-written file left under another name would be
    // noticed as well as a damaged old one.
    EXPECT_EQ(pliki, std::vector<std::string>{"FRA.xml"});
    // The next write on the same document object starts afresh.
    Exec("ALTER TABLE SWIADCZENIA ALTER COLUMN SYMBOL_X TO SYMBOL");
    // The returned text has no byte-order mark while the golden file does, so the three bytes are
    // put in front. Equality with the full invoice shows that nothing of the two broken attempts
    // stayed in the document object.
    EXPECT_EQ(BezCzasu("\xEF\xBB\xBF" + fakt.ZapiszFaktureElektrDoXMLNFZ(plik)), NaWersje21(Wzorzec("fakt_faktura_2_0.xml")));
}

// Missing data never stops a write: no contract gives an empty contract
// number and the default branch and provider codes; the payer's host is a
// setting.
TEST_F(FakturaElektr, NoContractGivesTheDefaultsAndTheHostIsASetting)
{
    Dokument d;
    // Stored as a null contract, so neither the contract's number nor its installation can be
    // reached.
    d.umowa = 0;
    Zapisz(d);
    const std::string fakt = Fakt(kFaktura, k1Pazdziernika);
    // Both fallbacks in one place: "01" is the setting made in SetUp and "999" the provider code
    // stored with the firms.
    EXPECT_EQ(Wycinek(fakt, "<komunikat", " czas-gen"),
              "<komunikat xmlns=\"http://www.nfz.gov.pl/xml/swd-platnik/e-dok-rozlicz/fakt/v2.1\" typ=\"FAKT\" "
              "wersja=\"2.1\" id-odb=\"01\" id-swd=\"999\"");
    // The branch stays "07" here since it is a column of the document itself, unlike id-odb above.
    // The cut runs up to rok-rozlicz, so it also states that nr-pierw-umowy is left out altogether
    // instead of being written empty.
    EXPECT_EQ(Wycinek(fakt, " umowa-oddzial", " rok-rozlicz"), " umowa-oddzial=\"07\" nr-umowy=\"\"");
    EXPECT_EQ(messageschemas::SchemaErrors("fakt_2_1_test.xsd", fakt.substr(3)), "");

    HostFakturyNFZ host(*system_, 2014, 10);
    host.DokumentyKsiegowe().QuickExecSQL("SELECT * FROM DokumentyKsiegowe WHERE klucz = ?", {}, {Variant(kFaktura)});
    UstawieniaFakturyElektrNFZ u = UstawieniaFaktury(k30Wrzesnia);
    // The setting is given without a scheme and with an ending of "/1". The expected namespace has
    // the scheme in front and the message's own path with its version in place of that ending, so
    // only host and base path come from here.
    u.Namespaces.nfzNamespace = "nfz.przyklad.test/xml/swd-platnik/1";
    FakturaElektronicznaNFZ fakt2(*system_, host, xml_, u);
    // An empty path asks for the text alone, which is enough to look at the root. The clock is the
    // September day, hence v2.0 at the end of the namespace.
    const std::string tekst = fakt2.ZapiszFaktureElektrDoXMLNFZ("");
    EXPECT_EQ(Wycinek(tekst, "<komunikat", " typ="),
              "<komunikat xmlns=\"http://nfz.przyklad.test/xml/swd-platnik/e-dok-rozlicz/fakt/v2.0\"");
}
