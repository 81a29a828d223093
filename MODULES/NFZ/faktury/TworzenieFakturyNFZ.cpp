/*
 * Creates an accounting document for an NFZ contract, from the choice of a settlement template or
 * payer message to the finished invoice or correction. The choices travel in a StanFakturyNFZ that
 * the caller passes to each step: the contract and template methods or the message methods fill
 * it, DaneKompletne tests it, and Utworz turns it into a document with lines. A key, template or
 * message number of 0 in that state means "none", and a correction keeps there the chain of
 * documents it follows. Utworz repeats the "already billed" tests under a lock, because the lists
 * offered earlier may be out of date by then.
 */
#include "TworzenieFakturyNFZ.h"

#include "PozycjeFakturyNFZ.h"
#include "QelClientDataSet.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelParamList.h"
#include "QelSessions.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "UslugiFakturyNFZ.h"
#include "dSystem.h"
#include "QelXmlBinding.h"

#include <algorithm>

namespace qel {

namespace {

using Lines = std::vector<std::string>;

// Separates the settlement rows a correction may use from those of a first invoice. The fragment
// opens with AND, so it has to follow an existing condition.
std::string Typy(const StanFakturyNFZ& s)
{
    return s.Korekta ? " AND R.typ_dokumentu IN (2, 4) " : " AND R.typ_dokumentu IN (1, 3) ";
}
// A correction may settle the chosen month or an earlier one, a first invoice just the chosen
// month. With month 5 a correction takes rows of months up to 5, a first invoice rows of month 5.
std::string Operator(const StanFakturyNFZ& s) { return s.Korekta ? "<=" : "="; }

// Part i of a key "a/b/c" (0 when empty or missing).
std::int64_t CzescKlucza(const std::string& klucz, std::size_t i)
{
    const auto czesci = SplitString(klucz, "/");
    // Text that is not a number also gives 0. For "120/1/" part 0 is 120, part 1 is 1 and part 2
    // is 0, which is how a template without a corrected one reads back.
    return i < czesci.size() ? StrToIntDef(Trim(czesci[i]), 0) : 0;
}

// Turns NULL into 0, the value the state and the tests here use for "none".
std::int64_t Int(const DataSetField& f) { return f.IsNull() ? 0 : f.AsInteger(); }

// One query with its own provider, open for the life of the object. The provider is declared
// before the dataset, so it is destroyed after it; swapping the two members would leave the
// dataset pointing at a dead provider.
struct Zapytanie {
    explicit Zapytanie(TdmSystem& system) : provider(system)
    {
        q.SetProvider(&*provider);
        q.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    }
    // Runs on early returns and exceptions too, so a method may leave with the query still open.
    ~Zapytanie() { q.Close(); }
    ScopedProvider provider;
    TQelClientDataSet q;
};

} // namespace

// Lists the contract's templates that no document bears yet, as "template/type/corrected
// template=description". The part before "=" is the key that OryginalUmowy and SzablonWybrany take
// apart again, so its order must match theirs. The state is reset first, so an empty contract key
// leaves no contract or template behind. Capitation "T" returns an empty list, since its invoices
// come from the messages of ListaPlikow.
std::vector<std::string> TworzenieFakturyNFZ::SzablonyUmowy(StanFakturyNFZ& s, const std::string& kluczUmowy)
{
    s.OpisFakturyOrg.clear();
    s.Umowa = s.Aneks = s.KluczOrg = 0;
    s.Szablon = 0;
    s.TypRach = 0;
    std::vector<std::string> wpisy;
    if (kluczUmowy.empty())
        return wpisy;
    s.Umowa = CzescKlucza(kluczUmowy, 0);
    s.Aneks = CzescKlucza(kluczUmowy, 1);
    if (s.Kapitacja == "T")
        return wpisy;
    Zapytanie z(system_);
    TQelClientDataSet& q = z.q;
    const bool transport = s.Kapitacja == "N" && s.TransportPOZ;
    struct Wiersz {
        std::int64_t szablon, kor;
        std::string typ;
        int miesiac;
    };
    // The rows of services and of the simplified settlement set the
    // settlement-agreement annex, the last row read winning; the declaration
    // rows carry it unread and the transport rows not at all.
    auto czytaj = [&](const char* tabela, bool ugoda) {
        const std::string select =
            transport ? "SELECT DISTINCT R.szablon_rachunku, R.szablon_kor, R.typ_rach_nfz, R.miesiac "
                      : "SELECT DISTINCT R.szablon_rachunku, R.szablon_kor, R.typ_rach_nfz, R.miesiac, R.aneks_ugodowy ";
        const std::string miesiac = transport ? "  R.miesiac " : "  R.szablon_rachunku IS NOT NULL AND R.miesiac ";
        q.QuickExecSQL(Lines{select, std::string("FROM ") + tabela + " R", "WHERE",
                             "  R.umowa_nfz = " + IntToStr(s.Umowa) + " AND",
                             miesiac + Operator(s) + " " + IntToStr(s.MiesiacRozl), Typy(s)});
        // The rows are copied out before any is tested, because the test below runs on the same
        // dataset and would replace the result being read.
        std::vector<Wiersz> wiersze;
        for (q.First(); !q.Eof(); q.Next()) {
            if (ugoda)
                s.UmowaUgody = Trim(q.FieldByName("ANEKS_UGODOWY").AsString());
            // Matters for the transport rows, whose query does not filter out a missing template
            // number.
            if (q.FieldByName("SZABLON_RACHUNKU").IsNull())
                continue;
            wiersze.push_back({q.FieldByName("SZABLON_RACHUNKU").AsInteger(), Int(q.FieldByName("SZABLON_KOR")),
                               Trim(q.FieldByName("TYP_RACH_NFZ").AsString()),
                               static_cast<int>(Int(q.FieldByName("MIESIAC")))});
        }
        q.Close();
        for (const Wiersz& w : wiersze) {
            Lines test{"SELECT D.klucz FROM DokumentyKsiegowe D ", "WHERE",
                       "  D.szablon_rach_nfz = " + IntToStr(w.szablon) + " AND",
                       "  D.Umowa_nfz = " + IntToStr(s.Umowa) + (transport ? " AND " : "")};
            // A transport template counts as billed just when a document marked 'P' bears it; for
            // the other kinds a document of any mark is enough.
            if (transport)
                test.emplace_back("  D.kapitacja = 'P' ");
            q.QuickExecSQL(test);
            const bool zafakturowany = !q.IsEmpty();
            q.Close();
            if (zafakturowany)
                continue;
            // A missing bill type counts as "1". A correction row with template 120, no type and
            // corrected template 95 gives the key "120/1/95"; without a corrected template the key
            // ends in a slash.
            const std::string typ = w.typ.empty() ? "1" : w.typ;
            const std::string kor = w.kor ? IntToStr(w.kor) : std::string();
            const std::string klucz = IntToStr(w.szablon) + "/" + typ + "/" + kor;
            // The same template can return with another month or annex, or from the second table,
            // and the first entry wins. The "=" is part of the comparison so that "120/1/9" is not
            // taken for a duplicate of "120/1/95".
            if (std::any_of(wpisy.begin(), wpisy.end(),
                            [&](const std::string& e) { return e.rfind(klucz + "=", 0) == 0; }))
                continue;
            std::string opis = IntToStr(w.szablon) + "; typ rachunku : " + typ;
            if (s.Korekta)
                opis += " (org.: " + kor + ")" + " m-c: " + AccountingMonthName(w.miesiac);
            wpisy.push_back(klucz + "=" + opis);
        }
    };
    if (s.Kapitacja == "D")
        czytaj("Rozliczenia_deklaracji", false);
    else if (transport)
        czytaj("Rozliczenia_transportu_poz", false);
    else {
        czytaj("Rozliczenia_swiadczen", true);
        czytaj("ROZLICZENIA_SIMP", true);
    }
    return wpisy;
}

std::string TworzenieFakturyNFZ::Symbol(std::int64_t klucz) { return faktura_.SymbolDokumentuKsiegowego(klucz); }

// Finds the document a correction follows. With a template key the search goes by the corrected
// template's number, and for a lump-sum invoice by contract and settlement period. The chain of
// its corrections is then read, so that Oryginal ends at the last row read while the description
// still names the document found first.
void TworzenieFakturyNFZ::OryginalUmowy(StanFakturyNFZ& s, const std::string& kluczSzablonu)
{
    // Lump-sum and manual invoices have no template, so Szablon and TypRach stay as they were.
    if (!kluczSzablonu.empty() && !s.Ryczalt && !s.Reczna) {
        s.Szablon = CzescKlucza(kluczSzablonu, 0);
        s.TypRach = static_cast<int>(CzescKlucza(kluczSzablonu, 1));
    }
    if (!s.Korekta) {
        s.Oryginal = s.OrgSzablon = s.KluczOrg = 0;
        return;
    }
    Zapytanie z(system_);
    TQelClientDataSet& q = z.q;
    if (!kluczSzablonu.empty() || s.Ryczalt || s.Reczna) {
        s.OrgSzablon = kluczSzablonu.empty() ? 0 : CzescKlucza(kluczSzablonu, 2);
        // The subquery leaves out a lump-sum document that some other document already corrects.
        const std::string warunek =
            s.Ryczalt ? "D.kapitacja = 'R' AND D.umowa_nfz = " + IntToStr(s.Umowa) + " AND D.miesiac_rozl_nfz = " +
                            IntToStr(s.MiesiacRozl) + " AND D.rok_rozl_nfz = " + IntToStr(s.RokRozl) +
                            " AND (SELECT COUNT(X.Klucz) FROM DokumentyKsiegowe X " +
                            "      WHERE X.VatOrygKlucz = D.klucz) = 0"
                      : "D.szablon_rach_nfz = " + IntToStr(s.OrgSzablon);
        q.QuickExecSQL(Lines{"SELECT", "  D.klucz, D.zaklad, D.definicja, D.rok, D.miesiac, D.oryginal, ",
                             "  D.typ, D.typ_dokum, D.nr_dokum, D.szablon_rach_nfz ", "FROM DokumentyKsiegowe D",
                             "WHERE " + warunek});
        // With Oryginal at 0 DaneKompletne refuses the correction, so the text explains why the
        // form cannot go on.
        if (q.IsEmpty()) {
            q.Close();
            s.OpisFakturyOrg = kBrakFaktury;
            s.Oryginal = 0;
            return;
        }
        s.Oryginal = q.FieldByName("KLUCZ").AsInteger();
        const std::int64_t szablon = Int(q.FieldByName("SZABLON_RACH_NFZ"));
        q.Close();
        s.OpisFakturyOrg = Symbol(s.Oryginal) + "(rachunek: " + IntToStr(szablon) + ")";
        s.SzablonyOrg.clear();
        q.QuickExecSQL(Lines{"SELECT klucz, szablon_rach_nfz ", "FROM DokumentyKsiegowe", "WHERE vatorygklucz = ?"}, {},
                       {Variant(s.Oryginal)});
        std::int64_t ostatni = s.Oryginal;
        for (q.First(); !q.Eof(); q.Next()) {
            if (!q.FieldByName("SZABLON_RACH_NFZ").IsNull())
                s.SzablonyOrg.push_back(q.FieldByName("SZABLON_RACH_NFZ").AsInteger());
            ostatni = q.FieldByName("KLUCZ").AsInteger();
        }
        q.Close();
        s.Oryginal = ostatni;
        // No correction with a template was found, so the chain consists of the corrected template
        // alone.
        if (s.SzablonyOrg.empty())
            s.SzablonyOrg.push_back(s.OrgSzablon);
        return;
    }
    // No message is chosen yet, so the first capitation document found for the contract is shown.
    // PlikWybrany later looks for the one of the message's own period.
    if (s.Kapitacja == "T") {
        q.QuickExecSQL(Lines{"SELECT", "  klucz, zaklad, definicja, rok, miesiac, oryginal, typ, ",
                             "  typ_dokum, nr_dokum, szablon_rach_nfz ", "FROM DokumentyKsiegowe",
                             "WHERE kapitacja = 'T' AND umowa_nfz = " + IntToStr(s.Umowa)});
        if (q.IsEmpty()) {
            s.OpisFakturyOrg = kBrakFaktury;
            s.Oryginal = 0;
        } else {
            s.Oryginal = q.FieldByName("KLUCZ").AsInteger();
            const std::int64_t plik = Int(q.FieldByName("SZABLON_RACH_NFZ"));
            q.Close();
            s.OpisFakturyOrg = Symbol(s.Oryginal) + "(plik rozl.: " + IntToStr(plik) + ")";
        }
        return;
    }
    s.Oryginal = s.OrgSzablon = 0;
}

// Takes over the chosen template and, for a correction, walks to the newest bill of its chain. If
// template 100 was corrected by 140 and 170, SzablonyOrg becomes 100, 140, 170, OrgSzablon becomes
// 170, KluczOrg is the document of 100 and Oryginal the document of 170.
void TworzenieFakturyNFZ::SzablonWybrany(StanFakturyNFZ& s, const std::string& kluczSzablonu)
{
    s.OpisFakturyOrg.clear();
    s.Szablon = CzescKlucza(kluczSzablonu, 0);
    s.TypRach = static_cast<int>(CzescKlucza(kluczSzablonu, 1));
    if (!s.Korekta || kluczSzablonu.empty()) {
        s.Oryginal = s.OrgSzablon = s.KluczOrg = 0;
        return;
    }
    s.OrgSzablon = CzescKlucza(kluczSzablonu, 2);
    s.SzablonyOrg = {s.OrgSzablon};
    Zapytanie z(system_);
    TQelClientDataSet& q = z.q;
    const Variant k = FirstValue(q, "SELECT klucz FROM DokumentyKsiegowe WHERE szablon_rach_nfz = ?",
                                 {Variant(s.OrgSzablon)});
    s.KluczOrg = k.IsNull() ? 0 : k.AsInteger();
    if (s.KluczOrg > 0) {
        // The order by template number decides the result: the last row read becomes OrgSzablon,
        // so the highest number stands for the latest correction.
        q.QuickExecSQL(Lines{"SELECT szablon_rach_nfz ", "FROM DokumentyKsiegowe", "WHERE vatorygklucz = ?",
                             "ORDER BY szablon_rach_nfz"},
                       {}, {Variant(s.KluczOrg)});
        for (q.First(); !q.Eof(); q.Next())
            if (!q.Fields(0).IsNull()) {
                s.OrgSzablon = q.Fields(0).AsInteger();
                s.SzablonyOrg.push_back(s.OrgSzablon);
            }
        q.Close();
    }
    // Looked up again because the loop may have moved OrgSzablon from the first bill to a later
    // correction.
    const Variant o = FirstValue(q, "SELECT klucz FROM DokumentyKsiegowe WHERE szablon_rach_nfz = ?",
                                 {Variant(s.OrgSzablon)});
    if (o.IsNull()) {
        s.OpisFakturyOrg = kBrakFaktury;
        s.Oryginal = 0;
    } else {
        s.Oryginal = o.AsInteger();
        s.OpisFakturyOrg = Symbol(s.Oryginal) + "(rachunek: " + IntToStr(s.OrgSzablon) + ")";
    }
}

// Tells whether the state is sufficient for Utworz. A correction also needs a document to correct,
// and its template number too, except for capitation "T" and lump sums, which are found without
// one. For example, kind "N" with template 120, type 1 and a contract passes as a first invoice,
// but as a correction it fails while Oryginal is 0.
bool TworzenieFakturyNFZ::DaneKompletne(const StanFakturyNFZ& s, bool plikDlaUmowy)
{
    const bool dane = (s.Szablon != 0 && s.TypRach != 0 && (s.Kapitacja == "N" || s.Kapitacja == "D")) ||
                      (s.Kapitacja == "T" && plikDlaUmowy) ||
                      (s.Kapitacja == "N" && (s.Ryczalt || s.Reczna || s.Uzupelniajaca));
    const bool oryginal = s.Korekta && s.Oryginal != 0 && (s.OrgSzablon != 0 || s.Kapitacja == "T" || s.Ryczalt);
    return dane && s.Umowa != 0 && (!s.Korekta || oryginal);
}

// Lists the messages of the settlement period that no capitation document bears, as "number=file
// name (month)".
std::vector<std::string> TworzenieFakturyNFZ::ListaPlikow(const StanFakturyNFZ& s)
{
    Zapytanie z(system_);
    TQelClientDataSet& q = z.q;
    // The IS NOT NULL in the subquery is essential: in SQL a single NULL in the list of a NOT IN
    // means that no row qualifies, and the list of messages would come out empty.
    q.QuickExecSQL(Lines{"SELECT K.numer, K.NazwaPliku, K.miesiac", "FROM KomunikacjaNFZ K ", "WHERE",
                         "  K.typ = 'Z_RDP' AND K.rok = " + IntToStr(s.RokRozl),
                         "  AND K.miesiac " + Operator(s) + " " + IntToStr(s.MiesiacRozl),
                         "  AND K.numer NOT IN ",
                         "   (SELECT DISTINCT D.szablon_rach_nfz FROM DokumentyKsiegowe D ",
                         "    WHERE D.kapitacja = 'T' AND D.szablon_rach_nfz IS NOT NULL) ", "ORDER BY K.numer"});
    std::vector<std::string> wpisy;
    for (q.First(); !q.Eof(); q.Next()) {
        std::string plik = q.FieldByName("NAZWAPLIKU").IsNull() ? std::string() : q.FieldByName("NAZWAPLIKU").AsString();
        // Both separators are accepted, so "a\b/c.xml" is shown as "c.xml"; a name without one is
        // kept whole.
        const std::size_t ukosnik = plik.find_last_of("/\\");
        if (ukosnik != std::string::npos)
            plik = plik.substr(ukosnik + 1);
        wpisy.push_back(IntToStr(Int(q.FieldByName("NUMER"))) + "=" + plik + " (m-c: " +
                        AccountingMonthName(static_cast<int>(Int(q.FieldByName("MIESIAC")))) + ")");
    }
    return wpisy;
}

// Checks that the chosen message belongs to the contract, and for a correction finds the
// capitation document of the message's own period. PlikDlaUmowy stays false until the contract
// number matches, and DaneKompletne depends on it for capitation "T".
void TworzenieFakturyNFZ::PlikWybrany(StanFakturyNFZ& s, const std::string& kluczUmowy, std::int64_t numer)
{
    s.PlikDlaUmowy = false;
    s.OpisPoprPliku = " ";
    s.Plik = numer;
    if (kluczUmowy.empty() || numer == 0)
        return;
    s.Umowa = CzescKlucza(kluczUmowy, 0);
    s.Aneks = CzescKlucza(kluczUmowy, 1);
    // The contract number is the description up to its first dot, or the whole description when it
    // has none. It must equal the message's "umowa" attribute exactly.
    const std::string numerUmowy = s.OpisUmowy.substr(0, s.OpisUmowy.find('.'));
    Zapytanie z(system_);
    TQelClientDataSet& q = z.q;
    q.QuickExecSQL(Lines{"SELECT xml FROM KomunikacjaNFZ ", "WHERE",
                         "  typ = 'Z_RDP' AND rok = " + IntToStr(s.RokRozl) + " AND",
                         "  miesiac " + Operator(s) + " " + IntToStr(s.MiesiacRozl) + " AND",
                         "  numer = " + IntToStr(numer)});
    const std::string xml = q.IsEmpty() || q.Fields(0).IsNull() ? std::string() : q.Fields(0).AsString();
    q.Close();
    if (xml.empty())
        return;
    TXMLDocument doc;
    TXMLNode* szablon = PozycjeFakturyNFZ::SzablonKomunikatu(doc, xml);
    if (!szablon->HasAttribute("umowa") || szablon->GetAttribute("umowa") != numerUmowy) {
        s.OpisPoprPliku = kPlikInnejUmowy;
        return;
    }
    s.PlikDlaUmowy = true;
    if (!s.Korekta) {
        s.Oryginal = s.OrgSzablon = 0;
        return;
    }
    const int rok = xmlvalue::ToInt32(szablon->HasAttribute("rok") ? szablon->GetAttribute("rok") : std::string());
    const int miesiac =
        xmlvalue::ToInt32(szablon->HasAttribute("miesiac") ? szablon->GetAttribute("miesiac") : std::string());
    q.QuickExecSQL(Lines{"SELECT", "  D.klucz, D.zaklad, D.definicja, D.rok, D.miesiac, D.oryginal, ",
                         "  D.typ, D.typ_dokum, D.nr_dokum, D.szablon_rach_nfz ", "FROM DokumentyKsiegowe D",
                         "WHERE D.kapitacja = 'T' AND D.umowa_nfz = " + IntToStr(s.Umowa) +
                             " AND D.rok_rozl_nfz = ? AND D.miesiac_rozl_nfz = ?"},
                   {}, {Variant(rok), Variant(miesiac)});
    if (q.IsEmpty()) {
        q.Close();
        s.OpisFakturyOrg = kBrakFaktury;
        s.Oryginal = 0;
        s.RokKapitacji = s.MiesiacKapitacji = 0;
        return;
    }
    const std::int64_t klucz = q.FieldByName("KLUCZ").AsInteger();
    const std::int64_t plik = Int(q.FieldByName("SZABLON_RACH_NFZ"));
    q.Close();
    s.OrgSzablon = s.Oryginal = klucz;
    s.OpisFakturyOrg = Symbol(klucz) + " (rachunek: " + IntToStr(plik) + ")";
    // Kept for Utworz, which settles a capitation correction in this period and not in the one
    // chosen in the dialog.
    s.RokKapitacji = rok;
    s.MiesiacKapitacji = miesiac;
}

// Fills LimityNaProdukt, which Utworz hands to the lines of a supplementary invoice without
// loading it itself. The contract, annex and settlement period must be set in the state
// beforehand.
void TworzenieFakturyNFZ::WczytajLimityProduktow(const StanFakturyNFZ& s)
{
    PozycjeFakturyNFZ::WczytajLimityProduktow(system_, LimityNaProdukt, s.Umowa, s.Aneks, s.RokRozl, s.MiesiacRozl);
}

// Sets the symbol and the key of the corrected document together so that they keep naming the same
// one. The current document must be open for editing, and saving is left to the caller.
void TworzenieFakturyNFZ::PowiazZ(std::int64_t klucz)
{
    TQelClientDataSet& d = faktura_.DokumentyKsiegowe();
    d.FieldByName("VATORYGSYMBOL").SetAsString(Symbol(klucz));
    d.FieldByName("VATORYGKLUCZ").SetAsInteger(klucz);
}

// Creates the document and returns its key. The period and billing tests come before
// UtworzNowyDokument, so a refusal there happens before a new document is begun. The header is
// saved next, then the lines are built, and the accounting entries come last.
std::int64_t TworzenieFakturyNFZ::Utworz(StanFakturyNFZ& s)
{
    const std::string numerUmowy = s.OpisUmowy.substr(0, s.OpisUmowy.find('.'));
    Zapytanie z(system_);
    TQelClientDataSet& q = z.q;
    // The settlement period.
    auto okresZ = [&](const char* tabela) {
        q.QuickExecSQL(Lines{"SELECT DISTINCT R.miesiac, U.rok", std::string("FROM ") + tabela + " R, Umowy_nfz U ",
                             "WHERE U.klucz = R.umowa_nfz AND R.szablon_rachunku = " + IntToStr(s.Szablon)});
        // When no settlement row bears the template, the period already in the state is kept.
        if (!q.IsEmpty()) {
            s.RokRozl = static_cast<int>(Int(q.FieldByName("ROK")));
            s.MiesiacRozl = static_cast<int>(Int(q.FieldByName("MIESIAC")));
        }
        q.Close();
    };
    const bool szablonowa = s.Szablon > 0 && !s.Uzupelniajaca && !(s.Korekta && s.Kapitacja == "T");
    if (s.Korekta && s.Kapitacja == "T") {
        s.RokRozl = s.RokKapitacji;
        s.MiesiacRozl = s.MiesiacKapitacji;
    } else if (s.Uzupelniajaca)
        ;   // the year and month chosen in the dialog
    else if (s.Szablon > 0 && s.Kapitacja == "D")
        okresZ("Rozliczenia_deklaracji");
    else if (s.Szablon > 0 && s.TransportPOZ)
        okresZ("Rozliczenia_transportu_poz");
    else if (s.Szablon > 0)
        okresZ("Rozliczenia_swiadczen");
    // The settled period may equal the accounting month or precede it. March settled in February
    // is refused, February or January settled in February is accepted.
    if (PeriodFirstDay(s.RokRozl, s.MiesiacRozl) > PeriodFirstDay(faktura_.Rok(), faktura_.Miesiac()))
        throw Error(kOkresWczesniejszy);

    // One template billed once: the first settlement row of the contract's
    // template is locked for this transaction, so that a second workstation
    // creating from the same template waits or stops here, and the test
    // that no document bears it is made again under that lock.
    if (szablonowa && (s.Kapitacja == "N" || s.Kapitacja == "D")) {
        const char* tabela = s.Kapitacja == "D" ? "Rozliczenia_deklaracji"
                             : s.TransportPOZ   ? "Rozliczenia_transportu_poz"
                                                : "Rozliczenia_swiadczen";
        try {
            // The ordering makes two workstations pick the same row. Without it each could lock a
            // different row of the template and both would go on.
            q.QuickExecSQL(std::string("SELECT FIRST 1 R.klucz FROM ") + tabela +
                               " R WHERE R.umowa_nfz = ? AND R.szablon_rachunku = ? ORDER BY R.klucz WITH LOCK",
                           {}, {Variant(s.Umowa), Variant(s.Szablon)});
            q.Close();
        } catch (const std::exception&) {
            // A failed lock, such as a conflict with another workstation's transaction, is shown
            // to the user as a template already billed.
            q.Close();
            throw Error(kSzablonZafakturowany);
        }
        const bool zafakturowany =
            RowExists(q,
                      std::string("SELECT D.klucz FROM DokumentyKsiegowe D WHERE D.szablon_rach_nfz = ? AND "
                                  "D.umowa_nfz = ?") +
                          (s.TransportPOZ && s.Kapitacja == "N" ? " AND D.kapitacja = 'P'" : ""),
                      {Variant(s.Szablon), Variant(s.Umowa)});
        if (zafakturowany)
            throw Error(kSzablonZafakturowany);
    }
    // One message billed once: the contract and the message number are
    // locked for this transaction, and the test that no capitation document
    // bears the message is made again under that lock.
    if (s.Kapitacja == "T" && s.Plik != 0) {
        LockResourceInTransaction(system_, "KOMUNIKACJANFZ." + IntToStr(s.Umowa) + "." + IntToStr(s.Plik));
        if (RowExists(q, "SELECT D.klucz FROM DokumentyKsiegowe D WHERE D.kapitacja = 'T' AND D.szablon_rach_nfz = ?",
                      {Variant(s.Plik)}))
            throw Error(kSzablonZafakturowany);
    }
    if (!s.Korekta) {
        const TDateTime sprzedaz = faktura_.DataSprzedazy();
        // A sale date inside the accounting month is kept, and one outside it is set anew. The
        // upper bound is the first day of the next month, so the last day counts with any time of
        // day; month 12 gives month 1 of the next year. Corrections skip this, as they take the
        // date of the document they correct.
        if (sprzedaz < PeriodFirstDay(faktura_.Rok(), faktura_.Miesiac()) ||
            sprzedaz >= PeriodFirstDay(faktura_.Miesiac() == 12 ? faktura_.Rok() + 1 : faktura_.Rok(),
                                       faktura_.Miesiac() % 12 + 1))
            faktura_.UstawDateSprzed();
    }

    faktura_.UtworzNowyDokument();
    TQelClientDataSet& d = faktura_.DokumentyKsiegowe();
    d.FieldByName("TYPDOTYCZY").SetAsString("K");
    d.FieldByName("FIRMA").SetAsInteger(zmienne_.ReadAsInteger("Firma", "OddzialNFZ", 0));
    if (s.Korekta) {
        d.FieldByName("VATKOREKTA").SetAsString("T");
        q.QuickExecSQL(Lines{"SELECT zaklad, definicja, rok, miesiac, oryginal, typ, typ_dokum, nr_dokum, data_sprz ",
                             "FROM dokumentyksiegowe ", "WHERE klucz = ?"},
                       {}, {Variant(s.Oryginal)});
        if (!q.IsEmpty() && !q.FieldByName("DATA_SPRZ").IsNull())
            d.FieldByName("DATA_SPRZ").SetAsDateTime(q.FieldByName("DATA_SPRZ").AsDateTime());
        q.Close();
        PowiazZ(s.Oryginal);
    }
    d.FieldByName("OPIS").SetAsString(numerUmowy + (s.Plik != 0 ? ", szbl. " + IntToStr(s.Plik) : std::string()));
    d.FieldByName("UMOWA_NFZ").SetAsInteger(s.Umowa);
    d.FieldByName("ANEKS_UGODOWY").SetAsString(s.UmowaUgody);
    d.FieldByName("ROK_ROZL_NFZ").SetAsInteger(s.RokRozl);
    d.FieldByName("MIESIAC_ROZL_NFZ").SetAsInteger(s.MiesiacRozl);
    // A supplementary invoice stores no template number. Capitation "T" stores its message number
    // in SZABLON_RACH_NFZ, which is why ListaPlikow and the test under the lock compare message
    // numbers with that column.
    if (s.Uzupelniajaca)
        d.FieldByName("TYP_RACH_NFZ").SetAsInteger(11);
    else if (s.Kapitacja == "N" || s.Kapitacja == "D") {
        d.FieldByName("SZABLON_RACH_NFZ").SetAsInteger(s.Szablon);
        d.FieldByName("TYP_RACH_NFZ").SetAsInteger(s.TypRach);
    } else
        d.FieldByName("SZABLON_RACH_NFZ").SetAsInteger(s.Plik);
    // Comes after the block above so that it replaces the type written there: 1 for settlement
    // years up to 2012, 11 for later ones.
    if (s.Ryczalt || s.Reczna)
        d.FieldByName("TYP_RACH_NFZ").SetAsInteger(s.RokRozl <= 2012 ? 1 : 11);
    // The stored mark differs from the dialog's kind: "D" is stored as "T", transport as "P", a
    // lump sum as "R". The first match wins. Other queries here search by these marks, so a change
    // must be made in both places.
    const std::string kapitacja = s.Kapitacja == "D" ? "T"
                                  : s.TransportPOZ   ? "P"
                                  : s.Ryczalt        ? "R"
                                  : s.Reczna         ? "N"
                                                     : s.Kapitacja;
    d.FieldByName("KAPITACJA").SetAsString(kapitacja);
    const Variant platnik = FirstValue(q, "SELECT kod_platnika FROM Umowy_nfz WHERE klucz = ? AND aneks = ?",
                                       {Variant(s.Umowa), Variant(s.Aneks)});
    std::string oddzial = Trim(platnik.IsNull() ? std::string() : platnik.AsString());
    // Keeps the last two characters of the payer code and pads a shorter one with zeros: "12007"
    // gives "07", "7" gives "07", an empty code "00".
    oddzial = oddzial.size() > 2 ? oddzial.substr(oddzial.size() - 2) : PadLeftTo(oddzial, 2, '0');
    d.FieldByName("ODDZIAL_NFZ").SetAsString(oddzial);
    const char* klasyfikacje[] = {"KLASYFIKACJA1", "KLASYFIKACJA2", "KLASYFIKACJA3"};
    for (int i = 0; i < 3; ++i)
        if (s.Klasyfikacja[static_cast<std::size_t>(i)] != 0)
            d.FieldByName(klasyfikacje[i]).SetAsInteger(s.Klasyfikacja[static_cast<std::size_t>(i)]);
    if (!s.RodzajDok.empty())
        d.FieldByName("RODZAJDOK").SetAsString(s.RodzajDok);
    const std::int64_t klucz = d.FieldByName("KLUCZ").AsInteger();

    faktura_.DokumentyZapisz();
    faktura_.PodlaczDaneKontrahenta();
    faktura_.PobierzDaneKontrahenta();
    faktura_.DokumentyZapisz();

    // The lines.
    PozycjeFakturyNFZ pozycje(system_, faktura_);
    ParametryPozycjiNFZ p;
    p.Umowa = s.Umowa;
    p.Aneks = s.Aneks;
    p.TypVat = s.StawkaVat;
    p.Sww = s.PKWiU;
    p.Jm = s.JednMiary;
    p.Rok = s.RokRozl;
    p.Miesiac = s.MiesiacRozl;
    // Adds the new template at the end of the chain: 100, 140, 170 with new template 200 gives
    // 100, 140, 170, 200. The list is taken by value, so the chain in the state stays unchanged.
    auto zLancuchem = [&](std::vector<std::int64_t> lista) {
        lista.push_back(s.Szablon);
        return lista;
    };
    std::string przyczyny;
    // The order of the branches decides when several flags are set; a lump sum, for instance, goes
    // before a supplementary invoice. An invoice flagged just as manual gets no lines here.
    if (!s.Korekta) {
        p.Szablony = {s.Szablon};
        if (s.Kapitacja == "T")
            pozycje.PozycjeZPlikuRozliczenia(p, numerUmowy, s.Plik, faktura_.Rok());
        else if (s.Kapitacja == "D" || (!s.Ryczalt && !s.Reczna && !s.Uzupelniajaca && s.TransportPOZ)) {
            pozycje.PozycjeZDeklaracji(p);
            pozycje.PozycjeTransportuPOZ(p);
        } else if (!s.Ryczalt && !s.Reczna && !s.Uzupelniajaca)
            pozycje.PozycjeZeSwiadczen(p);
        else if (s.Ryczalt)
            pozycje.PozycjeRyczaltowe(p);
        else if (s.Uzupelniajaca)
            pozycje.PozycjeUzupelniajace(p, LimityNaProdukt);
    } else {
        faktura_.KopiujSpecyfikacjeFaktury(false, 0, true);
        if (s.Kapitacja == "T") {
            // The message is read for the corrected document's own year and month.
            q.QuickExecSQL(Lines{"SELECT rok, miesiac FROM DokumentyKsiegowe ", "WHERE klucz = ?"}, {},
                           {Variant(s.Oryginal)});
            p.Rok = q.IsEmpty() ? 0 : static_cast<int>(Int(q.FieldByName("ROK")));
            p.Miesiac = q.IsEmpty() ? 0 : static_cast<int>(Int(q.FieldByName("MIESIAC")));
            q.Close();
            pozycje.PozycjeZPlikuRozliczenia(p, numerUmowy, s.Plik, faktura_.Rok());
        } else if (s.Kapitacja == "D") {
            p.Szablony = zLancuchem(s.SzablonyOrg);
            pozycje.PozycjeZDeklaracji(p);
            pozycje.PozycjeTransportuPOZ(p);
            przyczyny = pozycje.PrzyczynyKorekty(s.Szablon, "D");
        } else if (!s.Ryczalt && !s.Reczna && !s.TransportPOZ) {
            p.Szablony = zLancuchem(s.SzablonyOrg);
            pozycje.PozycjeZeSwiadczen(p);
            przyczyny = pozycje.PrzyczynyKorekty(s.Szablon, "S");
        } else if (s.Ryczalt || s.Reczna || !s.TransportPOZ)
            pozycje.PozycjeRyczaltowe(p);
        else {
            // The two calls get different lists. With the chain 100, 140, 170 and new template
            // 200, the declaration lines compare 170 and 200, while the transport lines take all
            // four.
            p.Szablony = {s.OrgSzablon, s.Szablon};
            pozycje.PozycjeZDeklaracji(p);
            p.Szablony = zLancuchem(s.SzablonyOrg);
            pozycje.PozycjeTransportuPOZ(p);
        }
        // Building the lines may leave the document outside edit mode, and the fields below can be
        // set just while it is being edited.
        if (!Editing(d))
            d.Edit();
        if (!przyczyny.empty())
            d.FieldByName("NFZ_PRZYCZYNA_KOREKTY").SetAsString(przyczyny);
        // Links the correction to the first document of the chain when SzablonWybrany found one.
        // If document 50 was corrected by 90, the new correction was linked to 90 above, which
        // supplied the sale date, and now moves to 50. The chain queries select by VATORYGKLUCZ,
        // so corrections that do not share the first document's key would be missed next time.
        const std::int64_t obecny = Int(d.FieldByName("VATORYGKLUCZ"));
        if (s.KluczOrg != 0 && s.KluczOrg != obecny)
            PowiazZ(s.KluczOrg);
        else if (s.Oryginal != 0 && s.Oryginal != obecny)
            PowiazZ(s.Oryginal);
        faktura_.DokumentyZapisz();
    }
    faktura_.DekretacjaDokumentu();
    return klucz;
}

} // namespace qel
