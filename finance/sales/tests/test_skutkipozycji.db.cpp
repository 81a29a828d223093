// What saving and deleting an invoice line does to its document, on a
// database made by the updater's scripts: the header's totals and the VAT
// sections of DANE follow each line by the difference from its snapshot,
// a repeated-original line counts negative, a line outside the invoice
// counts nothing, a prepayment invoice counts only its prepayment line,
// the medical products billed on a deleted line are freed, and a failure
// anywhere in the save takes back the line, the header and its VAT data
// together.
#include "support/BazaSprzedazy.h"

#include "QelErrors.h"
#include "QelText.h"

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::test;

namespace {

class SkutkiPozycji : public BazaSprzedazy {
protected:
    // The stored header: NETTO|VAT|RAZEM|WLT_RAZEM|WLT_PLN, then the rate
    // sections of DANE ("Netto A=100.00 ...").
    std::string Stan(int dokument)
    {
        TQelClientDataSet q;
        q.SetProvider(&system_->GeneralProvider());
        q.QuickExecSQL("SELECT NETTO, VAT, RAZEM, WLT_RAZEM, WLT_PLN, DANE FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {},
                       {Variant(dokument)});
        return Opis(q);
    }
    // The same of the module's header in memory.
    std::string StanWPamieci() { return Opis(modul_->DokumentyKsiegowe); }
    static std::string Opis(TQelClientDataSet& q)
    {
        std::string out;
        for (const char* p : {"NETTO", "VAT", "RAZEM", "WLT_RAZEM", "WLT_PLN"})
            out += FieldDecimal(q, p).ToString() + "|";
        TQelParamList dane(FieldText(q, "DANE"));
        for (const char* s : {"Netto", "Vat", "Brutto"})
            if (const ParamSection* sekcja = dane.FindSection(s)) {
                out += std::string(" ") + s;
                for (const std::string& l : sekcja->Lines())
                    out += " " + l;
            }
        return out;
    }
    // A new line of one piece at that price and VAT type, saved.
    void NowaLinia(TdmSprzedazZakupy& m, double cena, const std::string& typVat,
                   const std::function<void()>& przed = {})
    {
        m.NowaPozSpecyfikacji(0, false);
        if (przed)
            przed();
        S().FieldByName("TYPVAT").SetAsString(typVat);
        S().FieldByName("ILOSC").SetAsFloat(1);
        S().FieldByName("CENA").SetAsFloat(cena);
        m.SpecyfikacjaFakturyZapisz();
    }
};

} // namespace

TEST_F(SkutkiPozycji, ALineSavedEditedAndDeletedMovesTheTotalsByTheDifference)
{
    Dokument(10, kSprzedaz, "F", "1");
    auto& m = Otworz(kSprzedaz, 10);
    NowaLinia(m, 100, "A");
    EXPECT_EQ(Stan(10), "100.00|23.00|123.00|0.00|0.00| Netto A=100.00 Vat A=23.00 Brutto A=123.00");
    EXPECT_EQ(StanWPamieci(), Stan(10));
    EXPECT_EQ(modul_->DokumentyKsiegowe.State(), TDataSetState::dsBrowse);
    // Edited to 200: 100/23/123 more.
    S().Edit();
    S().FieldByName("CENA").SetAsFloat(200);
    m.SpecyfikacjaFakturyZapisz();
    EXPECT_EQ(Stan(10), "200.00|46.00|246.00|0.00|0.00| Netto A=200.00 Vat A=46.00 Brutto A=246.00");
    // Only the VAT type changed: the amounts move to the other rate (a
    // rate left at zero leaves [Netto] when the header is saved).
    S().Edit();
    m.SetImportSpecyfikacji(true);
    S().FieldByName("TYPVAT").SetAsString("B");
    m.SetImportSpecyfikacji(false);
    m.SpecyfikacjaFakturyZapisz();
    EXPECT_EQ(Stan(10), "200.00|46.00|246.00|0.00|0.00| Netto B=200.00 Vat A=0.00 B=46.00 "
                        "Brutto A=0.00 B=246.00");
    // A second line, then the first deleted.
    NowaLinia(m, 10, "A");
    EXPECT_EQ(Stan(10), "210.00|48.30|258.30|0.00|0.00| Netto B=200.00 A=10.00 Vat A=2.30 B=46.00 "
                        "Brutto A=12.30 B=246.00");
    S().First();
    m.SpecyfikacjaFakturyUsun();
    EXPECT_EQ(Stan(10), "10.00|2.30|12.30|0.00|0.00| Netto A=10.00 Vat A=2.30 B=0.00 Brutto A=12.30 B=0.00");
    EXPECT_EQ(StanWPamieci(), Stan(10));
}

TEST_F(SkutkiPozycji, WhichLinesCount)
{
    struct Przypadek {
        const char* nazwa;
        int definicja;
        std::function<void()> przed;
        std::string oczekiwane;
    };
    const Przypadek przypadki[] = {
        {"a repeated-original line counts negative", kSprzedaz,
         [this] { S().FieldByName("LPORYGINALU").SetAsInteger(1); },
         "-100.00|-23.00|-123.00|0.00|0.00| Netto A=-100.00 Vat A=-23.00 Brutto A=-123.00"},
        {"a line outside the invoice counts nothing", kSprzedaz, [this] { S().FieldByName("DO_FRY").SetAsString("N"); },
         "0.00|0.00|0.00|0.00|0.00|"},
        {"a goods line of a prepayment invoice counts nothing", kZaliczka, {}, "0.00|0.00|0.00|0.00|0.00|"},
        {"the prepayment line of a prepayment invoice counts", kZaliczka,
         [this] { S().FieldByName("CENNIK").SetAsInteger(-1); },
         "100.00|23.00|123.00|0.00|0.00| Netto A=100.00 Vat A=23.00 Brutto A=123.00"},
    };
    int klucz = 20;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        ++klucz;
        Dokument(klucz, p.definicja, "F", std::to_string(klucz));
        auto& m = Otworz(p.definicja, klucz);
        NowaLinia(m, 100, "A", p.przed);
        EXPECT_EQ(Stan(klucz), p.oczekiwane);
        // Deleting it takes back exactly what it gave.
        m.SpecyfikacjaFakturyUsun();
        const std::string zero = "0.00|0.00|0.00|0.00|0.00|";
        EXPECT_EQ(Stan(klucz).substr(0, zero.size()), zero);
    }
}

TEST_F(SkutkiPozycji, ACurrencyLineWhosePlnValueAloneChangesReachesWltPln)
{
    Dokument(10, kSprzedazWalutowa, "F", "1");
    // A stored prepayment-list line of 100 net at 23 %: no currency part.
    Linia(10, 1, 100, 23, 123, 0, ", TYPVAT, CENNIK, DO_FRY", {Variant("A"), Variant(-1), Variant("T")});
    Exec("UPDATE DOKUMENTYKSIEGOWE SET NETTO = 100, VAT = 23, RAZEM = 123, WLT_PLN = 0, "
         "DANE = '[Netto]' || ASCII_CHAR(10) || 'A=100.00' || ASCII_CHAR(10) || '[Vat]' || ASCII_CHAR(10) || "
         "'A=23.00' || ASCII_CHAR(10) || '[Brutto]' || ASCII_CHAR(10) || 'A=123.00' WHERE KLUCZ = 10");
    auto& m = Otworz(kSprzedazWalutowa, 10);
    S().First();
    // Taken off the price list with the amounts kept: its gross becomes
    // the PLN value of the currency part, nothing else changes.
    S().Edit();
    m.SetZmianyWartosci(true);
    S().FieldByName("CENNIK").Clear();
    m.SetZmianyWartosci(false);
    m.SpecyfikacjaFakturyZapisz();
    EXPECT_EQ(Stan(10), "100.00|23.00|123.00|0.00|123.00| Netto A=100.00 Vat A=23.00 Brutto A=123.00");
}

TEST_F(SkutkiPozycji, AFailedSaveTakesBackTheLineTheHeaderAndItsVatData)
{
    Dokument(10, kSprzedaz, "F", "1");
    Exec("CREATE EXCEPTION TEST_ODMOWA 'Odmowa testu'");
    // Refused at the line's write, at the header's write and at the delete.
    Exec("CREATE TRIGGER TEST_LINIA FOR SPECYFIKACJAFAKTURY BEFORE INSERT OR UPDATE OR DELETE AS BEGIN "
         "IF (COALESCE(NEW.NETTO, OLD.NETTO) = 666 OR (DELETING AND OLD.NETTO = 50)) THEN "
         "EXCEPTION TEST_ODMOWA; END");
    Exec("CREATE TRIGGER TEST_NAGLOWEK FOR DOKUMENTYKSIEGOWE BEFORE UPDATE AS BEGIN "
         "IF (NEW.NETTO = 777) THEN EXCEPTION TEST_ODMOWA; END");
    auto& m = Otworz(kSprzedaz, 10);
    NowaLinia(m, 50, "A");
    const std::string przed = "50.00|11.50|61.50|0.00|0.00| Netto A=50.00 Vat A=11.50 Brutto A=61.50";
    ASSERT_EQ(Stan(10), przed);
    struct {
        const char* nazwa;
        double cena;
    } const przypadki[] = {{"the line's write", 666}, {"the header's write", 727}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        m.NowaPozSpecyfikacji(0, false);
        S().FieldByName("TYPVAT").SetAsString("A");
        S().FieldByName("ILOSC").SetAsFloat(1);
        S().FieldByName("CENA").SetAsFloat(p.cena);
        EXPECT_NE(Raised([&] { m.SpecyfikacjaFakturyZapisz(); }).find("Odmowa testu"), std::string::npos);
        EXPECT_EQ(Stan(10), przed);
        EXPECT_EQ(StanWPamieci(), przed);
        EXPECT_EQ(modul_->DokumentyKsiegowe.State(), TDataSetState::dsBrowse);
        // The line keeps what was typed.
        EXPECT_EQ(S().State(), TDataSetState::dsInsert);
        EXPECT_EQ(FieldDecimal(S(), "CENA", 4).ToString(), Decimal::FromDouble(p.cena, 4).ToString());
        m.SpecyfikacjaFakturyAnuluj();
        EXPECT_EQ(Wartosc("SELECT COUNT(*) FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = 10").AsInteger(), 1);
    }
    // A refused delete: the line is read again, nothing changed.
    S().First();
    EXPECT_NE(Raised([&] { m.SpecyfikacjaFakturyUsun(); }).find("Odmowa testu"), std::string::npos);
    EXPECT_EQ(Stan(10), przed);
    EXPECT_EQ(StanWPamieci(), przed);
    EXPECT_EQ(S().RecordCount(), 1);
    EXPECT_EQ(FieldDecimal(S(), "NETTO").ToString(), "50.00");
}

TEST_F(SkutkiPozycji, DeletingALineFreesTheMedicalProductsBilledOnIt)
{
    Dokument(10, kSprzedaz, "F", "1");
    Linia(10, 1, 0, 0, 0);
    Linia(10, 2, 0, 0, 0);
    Exec("INSERT INTO WYKONANIA_PROD_MED (KLUCZ, PACJENT, FAKTURA, LP, ROZLICZONO) VALUES (1, 1, 10, 1, 'I')");
    Exec("INSERT INTO WYKONANIA_PROD_MED (KLUCZ, PACJENT, FAKTURA, LP, ROZLICZONO) VALUES (2, 1, 10, 2, 'I')");
    Exec("INSERT INTO WYKONANIA_PROD_MED (KLUCZ, PACJENT, FAKTURA, LP, ROZLICZONO) VALUES (3, 1, 11, 1, 'I')");
    auto& m = Otworz(kSprzedaz, 10);
    S().First();
    m.SpecyfikacjaFakturyUsun();
    TQelClientDataSet q;
    q.SetProvider(&system_->GeneralProvider());
    q.QuickExecSQL("SELECT KLUCZ, FAKTURA, LP, ROZLICZONO FROM WYKONANIA_PROD_MED ORDER BY KLUCZ", {}, {});
    std::vector<std::string> out;
    for (q.First(); !q.Eof(); q.Next())
        out.push_back(q.Fields(0).AsString() + "|" + q.Fields(1).AsString() + "|" + q.Fields(2).AsString() + "|" +
                      Trim(q.Fields(3).AsString()));
    EXPECT_EQ(out, (std::vector<std::string>{"1|||", "2|10|2|I", "3|11|1|I"}));
}

// On a prepayment invoice the header is read again after a goods line is
// saved or deleted: what the database wrote into it meanwhile (here a
// trigger counting the lines) is in memory, and the next save of the header
// by the prepayment line goes through.
TEST_F(SkutkiPozycji, APrepaymentInvoiceReadsItsHeaderAgainAfterAGoodsLine)
{
    Dokument(10, kZaliczka, "F", "1");
    Exec("CREATE TRIGGER TEST_ZALICZKA FOR SPECYFIKACJAFAKTURY AFTER INSERT OR UPDATE OR DELETE AS BEGIN "
         "UPDATE DOKUMENTYKSIEGOWE SET OPIS = 'Pozycji: ' || (SELECT COUNT(*) FROM SPECYFIKACJAFAKTURY "
         "WHERE DOKUMENT = 10) WHERE KLUCZ = 10; END");
    auto& m = Otworz(kZaliczka, 10);
    auto opis = [this] { return TrimmedText(modul_->DokumentyKsiegowe, "OPIS"); };
    NowaLinia(m, 100, "A");
    EXPECT_EQ(opis(), "Pozycji: 1");
    NowaLinia(m, 50, "A");
    EXPECT_EQ(opis(), "Pozycji: 2");
    S().First();
    m.SpecyfikacjaFakturyUsun();
    EXPECT_EQ(opis(), "Pozycji: 1");
    NowaLinia(m, 100, "A", [this] { S().FieldByName("CENNIK").SetAsInteger(-1); });
    EXPECT_EQ(Stan(10), "100.00|23.00|123.00|0.00|0.00| Netto A=100.00 Vat A=23.00 Brutto A=123.00");
    EXPECT_EQ(StanWPamieci(), Stan(10));
    EXPECT_EQ(Wartosc("SELECT OPIS FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = 10").AsString(), "Pozycji: 2");
}

// The VAT data built again from the lines: the rate sections and the
// register's lines a line save made come back after they were lost; the
// before-state line of a correction counts negated.
TEST_F(SkutkiPozycji, TheVatRegisterUpdateBuildsTheVatDataFromTheLines)
{
    Dokument(10, kSprzedaz, "F", "1");
    auto& m = Otworz(kSprzedaz, 10);
    NowaLinia(m, 100, "A");
    NowaLinia(m, 50, "B");
    const std::string stan = Stan(10);
    const std::vector<std::string> pozycje = PozycjeRejestru(10);
    ASSERT_EQ(pozycje, (std::vector<std::string>{"A|100.00|23.00", "B|50.00|4.00"}));
    // Lost: the rate sections and the register's lines.
    Exec("UPDATE DOKUMENTYKSIEGOWE SET DANE = NULL WHERE KLUCZ = 10");
    Exec("DELETE FROM PozycjeRejestruVAT WHERE REJESTR IN (SELECT KLUCZ FROM RejestryVAT WHERE DOKUMENT = 10)");
    auto& n = Otworz(kSprzedaz, 10);
    n.AktualizacjaRejestruVAT();
    EXPECT_EQ(Stan(10), stan);
    EXPECT_EQ(PozycjeRejestru(10), pozycje);
    EXPECT_EQ(modul_->DokumentyKsiegowe.State(), TDataSetState::dsBrowse);
    // A before-state line of a correction (stored as it is) counts negated.
    Linia(10, 3, 20, 4.6, 24.6, 1, ", TYPVAT, VATTYP", {Variant("A"), Variant("P")});
    auto& k = Otworz(kSprzedaz, 10);
    k.AktualizacjaRejestruVAT();
    EXPECT_EQ(PozycjeRejestru(10), (std::vector<std::string>{"A|80.00|18.40", "B|50.00|4.00"}));
}
