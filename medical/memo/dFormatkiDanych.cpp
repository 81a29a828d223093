/*
 * Links the sets, forms, fields and concepts of a form designer as a chain of client data sets and
 * saves them in transactions. A row of Zestawy opens its form in Formatki, the form opens its
 * Pola, and the current field opens its row in Pojecia; each of these steps has a sync flag, which
 * saving, deleting and importing switch off while they write and reload. Calculated fields read
 * through calc_, while checks and direct writes go through query_, so a calculation does not
 * disturb a check in progress. A form can also be exported as text sections and imported again,
 * with concepts matched by ident instead of by key.
 */
#include "dFormatkiDanych.h"

#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelNumbers.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "UkladFormatki.h"
#include "dSystem.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace qel {

namespace {

constexpr const char* kBrakFormatki = "Brak identyfikatora lub nazwy formatki";
constexpr const char* kJestFormatka = "Istnieje już podany identyfikator formatki";
constexpr const char* kBrakPojecia = "Brak nazwy, identyfikatora, typu wartości lub grupy pojęć";
constexpr const char* kJestPojecie = "Istnieje już podany identyfikator ";
constexpr const char* kZakres = "zakres minimalny większy od maksymalnego ?";
constexpr const char* kNorma = "norma minimalna większa od maksymalnej ?";
constexpr const char* kPojecieWInnych = "Pole danych jest używane przez inne formatki";
constexpr const char* kBrakKluczaFormatki = "Nie można pobrać klucza nowej formatki";
constexpr const char* kBrakKluczaPojecia = "Nie można pobrać klucza nowego pola danych";

// The value types are the structured memo's field types: fixed.
const std::vector<std::string> kTypyWartosci = {
    "I=Liczba całkowita", "N=Liczba",       "C=Tekst",         "D=Data",
    "T=Czas",             "W=Wybór z listy", "U=Uwagi (tekst)", "B=Tak/Nie"};
// Used only when the program parameters give no usable line for this list.
const std::vector<std::string> kGrupyPojec = {"O=Ogólne"};

// The text may stand anywhere in the name, while the check below wants its prefix at the very
// start.
bool JestSekcjaPola(const std::string& nazwa) { return nazwa.find("Pole.") != std::string::npos; }
bool JestSekcjaDanychPola(const std::string& nazwa)
{
    // Searching backwards from position 0 can only match at the start of the name, so this is a
    // prefix test.
    for (const char* p : {"Zakres.", "Normy.", "Punkty."})
        if (nazwa.rfind(p, 0) == 0)
            return true;
    return false;
}
// The part of a section's name after its first dot ("Pole.12" -> "12").
std::string PoKropce(const std::string& nazwa)
{
    const std::size_t p = nazwa.find('.');
    return p == std::string::npos ? std::string() : nazwa.substr(p + 1);
}

// Reads one number from "KEY=value" lines. The line's key is trimmed and put in capitals, so klucz
// must be passed in capitals; the first line with that key decides. A missing line and a value
// that is no number both give 0, so callers cannot tell them from a real 0. For example " min =
// 1,5" read with "MIN" gives 1.5.
double LiczbaZakresu(const std::vector<std::string>& linie, const char* klucz)
{
    for (const std::string& l : linie) {
        const std::size_t eq = l.find('=');
        if (eq == std::string::npos || UpperCase(Trim(l.substr(0, eq))) != klucz)
            continue;
        std::string t = Trim(l.substr(eq + 1));
        std::replace(t.begin(), t.end(), ',', '.');
        double d = 0;
        return TryParseFloat(t, d) ? d : 0;
    }
    return 0;
}

// Splits at CR, LF or CR LF, the pair counting as one break. Blank lines inside the text are kept,
// but nothing is added after a final break: "A\r\n\r\nB\n" gives "A", "" and "B".
std::vector<std::string> Linie(const std::string& tekst)
{
    std::vector<std::string> out;
    std::string l;
    for (std::size_t i = 0; i < tekst.size(); ++i) {
        const char c = tekst[i];
        if (c == '\r' || c == '\n') {
            out.push_back(l);
            l.clear();
            if (c == '\r' && i + 1 < tekst.size() && tekst[i + 1] == '\n')
                ++i;
        } else {
            l += c;
        }
    }
    if (!l.empty())
        out.push_back(l);
    return out;
}

// Length of the UTF-8 sequence starting at s[i], 0 when it is not one.
std::size_t DlugoscZnaku(const std::string& s, std::size_t i)
{
    // Plain char may be signed, and a byte above 0x7F would then be negative in the shifts and
    // comparisons below.
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    // The leading bits give the length: 110 means two bytes, 1110 three, 11110 four. For example
    // 0xC5 shifted right by 5 is 6, so two bytes. A continuation byte in this place gives 0.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // The lead bytes 0xC0 and 0xC1 could only encode ASCII in two bytes, which UTF-8 forbids. The
    // length is tested against the end of the text before the loop reads the following bytes.
    if (n == 0 || (n == 2 && c < 0xC2) || i + n > s.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((b(i + k) & 0xC0) != 0x80)
            return 0;
    return n;
}

} // namespace

// The value types are fixed and never come from the parameters. Other lists are the non-blank
// lines of the parameter section of the same name; only GrupyPojec has a default, so another list
// without a section comes back empty.
std::vector<std::string> LinieListyFormatek(const std::string& lista)
{
    if (lista == "TypWartosci")
        return kTypyWartosci;
    std::vector<std::string> linie;
    // Without a running program the list is treated like one whose section is missing.
    if (TQelProgram* p = TQelProgram::Current())
        if (const ParamSection* s = p->ProgramParams().FindSection(lista))
            for (const std::string& l : s->Lines())
                if (!Trim(l).empty())
                    linie.push_back(l);
    if (linie.empty() && lista == "GrupyPojec")
        return kGrupyPojec;
    return linie;
}

// Finds the text after "=" for a code. Both codes are trimmed but compared with regard to case,
// and the first match wins: "W" in TypWartosci gives "Wybór z listy", "w" gives an empty text.
std::string TekstListyFormatek(const std::string& lista, const std::string& kod)
{
    const std::string k = Trim(kod);
    // An empty code must stop here, or it would match a line that begins with "=".
    if (k.empty())
        return {};
    for (const std::string& l : LinieListyFormatek(lista)) {
        const std::size_t eq = l.find('=');
        if (eq != std::string::npos && Trim(l.substr(0, eq)) == k)
            return Trim(l.substr(eq + 1));
    }
    return {};
}

// Reads a whole form file into memory, checks that it is UTF-8 text and only then parses it. The
// limit is in bytes, and a file of exactly that size is still accepted.
TQelParamList CzytajPlikFormatki(const std::string& plik, std::uint64_t limit)
{
    std::error_code ec;
    const std::uint64_t rozmiar = std::filesystem::file_size(plik, ec);
    // The error of the size call is tested first, because the second call reuses ec and would
    // overwrite it.
    if (ec || !std::filesystem::is_regular_file(plik, ec))
        throw Error("Nie można odczytać pliku " + plik);
    if (rozmiar > limit)
        throw Error("Plik " + plik + " jest za duży: formatka może mieć najwyżej " +
                    std::to_string(limit / (1024 * 1024)) + " MB");
    std::ifstream in(plik, std::ios::binary);
    // The buffer has the size measured above. If the file has shrunk since, the read comes up
    // short, the stream fails and the error below is thrown; an empty file passes with nothing
    // read.
    std::string tekst(static_cast<std::size_t>(rozmiar), '\0');
    if (!in || !in.read(tekst.data(), static_cast<std::streamsize>(rozmiar)))
        throw Error("Nie można odczytać pliku " + plik);
    // A byte order mark is skipped here and cut off after the scan, so that it does not become
    // part of the first line.
    std::size_t i = tekst.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    int wiersz = 1;
    while (i < tekst.size()) {
        // A zero byte is valid UTF-8, so the sequence check below would let it through; it needs a
        // test of its own.
        if (tekst[i] == '\0')
            throw Error("Plik " + plik + " nie jest plikiem tekstowym (wiersz " + std::to_string(wiersz) + ")");
        if (tekst[i] == '\n')
            ++wiersz;
        const std::size_t n = DlugoscZnaku(tekst, i);
        if (n == 0)
            throw Error("Plik nie jest zapisany w kodowaniu UTF-8 (wiersz " + std::to_string(wiersz) + ")");
        i += n;
    }
    if (tekst.rfind("\xEF\xBB\xBF", 0) == 0)
        tekst.erase(0, 3);
    TQelParamList lista;
    lista.SetParamText(std::move(tekst));
    return lista;
}

// ------------------------------------------------------------------ look-ups

TdmWyborFormatek::TdmWyborFormatek(TdmSystem& system, bool pojecia) : system_(system), pojecia_(pojecia)
{
    // The flag chooses between two look-ups of the same build: concepts get calculated texts for
    // their type and group, forms need none.
    provider_ = system_.NewProvider();
    Dane.Name = pojecia ? "WyborPojec" : "WyborFormatek";
    Dane.TableName = pojecia ? "POJECIA" : "FORMATKI";
    Dane.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    Dane.SetProvider(provider_);
    if (pojecia) {
        Dane.AddField("OpisTypuWartosci", TFieldType::ftString, 30, TFieldKind::fkCalculated);
        Dane.AddField("OpisGrupy", TFieldType::ftString, 30, TFieldKind::fkCalculated);
        Dane.OnCalcFields = [](TQelFields& f) {
            f.FieldByName("OpisTypuWartosci").SetAsString(TekstListyFormatek("TypWartosci", f.TextOf("TYPWARTOSCI")));
            f.FieldByName("OpisGrupy").SetAsString(TekstListyFormatek("GrupyPojec", f.TextOf("GRUPA")));
        };
    }
}

TdmWyborFormatek::~TdmWyborFormatek()
{
    // The data set is closed and detached before its provider is given back, so it never holds one
    // that is already freed.
    Dane.Close();
    Dane.SetProvider(nullptr);
    system_.FreeProvider(provider_);
}

void TdmWyborFormatek::Otworz(bool odswiez)
{
    // A refresh of an open list runs its present command again; in the other cases the command is
    // set from the start.
    if (odswiez && Dane.Active()) {
        Dane.Close();
        Dane.Open();
        return;
    }
    Dane.Close();
    Dane.CommandText = pojecia_ ? "SELECT * FROM Pojecia ORDER BY ident, nazwa" : "SELECT * FROM Formatki ORDER BY ident, nazwa";
    Dane.Params = {};
    Dane.Open();
}

// ------------------------------------------------------------------ module

TdmFormatkiDanych::TdmFormatkiDanych(TdmSystem& system, std::shared_ptr<TransactionRunner> runner)
    : system_(system), runner_(std::move(runner))
{
    // When a constructor throws, the destructor does not run, so providers already taken must be
    // given back here. The null test relies on the slots starting out as null.
    try {
        for (auto*& p : providers_)
            p = system_.NewProvider();
    } catch (...) {
        for (auto*& p : providers_)
            if (p)
                system_.FreeProvider(p);
        throw;
    }
    // Each data set has a provider of its own. Slots 0 to 5 are handed out here, and slot 6 is
    // kept for the temporary data set of the import. query_ and calc_ have no table because they
    // only run the SQL they are given.
    auto przygotuj = [](TQelClientDataSet& ds, const char* nazwa, const char* tabela, TQelSqlProvider* p) {
        ds.Name = nazwa;
        ds.TableName = tabela;
        ds.SetProvider(p);
        ds.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    };
    przygotuj(Zestawy, "Zestawy", "ZESTAWY", providers_[0]);
    przygotuj(Formatki, "Formatki", "FORMATKI", providers_[1]);
    przygotuj(Pola, "Pola", "POLA", providers_[2]);
    przygotuj(Pojecia, "Pojecia", "POJECIA", providers_[3]);
    przygotuj(query_, "FormatkiZapytanie", "", providers_[4]);
    przygotuj(calc_, "FormatkiWyliczenia", "", providers_[5]);

    using F = TFieldType;
    using K = TFieldKind;
    Zestawy.AddField("NazwaZestawu", F::ftString, 30, K::fkCalculated);
    Zestawy.AddField("IdentFormatki", F::ftString, 10, K::fkCalculated);
    Zestawy.AddField("NazwaFormatki", F::ftString, 20, K::fkCalculated);
    Zestawy.AddField("InneZestawy", F::ftBoolean, 0, K::fkCalculated);
    Zestawy.OnCalcFields = [this](TQelFields& f) {
        f.FieldByName("NazwaZestawu").SetAsString(TekstListyFormatek("ZestawyFormatek", f.TextOf("ZESTAW")));
        const Variant formatka(f.IntOf("FORMATKA"));
        // A set row whose form cannot be found shows empty texts. calc_ is closed before it is
        // used again for the count below.
        calc_.QuickExecSQL("SELECT ident, nazwa FROM Formatki WHERE klucz = ?", {}, {formatka});
        const bool jest = !calc_.IsEmpty();
        f.FieldByName("IdentFormatki").SetAsString(jest ? TrimmedText(calc_, "IDENT") : std::string());
        f.FieldByName("NazwaFormatki").SetAsString(jest ? TrimmedText(calc_, "NAZWA") : std::string());
        calc_.Close();
        // True when the form also belongs to a set other than this row's.
        f.FieldByName("InneZestawy").SetAsBoolean(
            FirstValue(calc_, "SELECT COUNT(formatka) FROM Zestawy WHERE formatka = ? AND zestaw <> ?",
                       {formatka, Variant(f.TextOf("ZESTAW"))})
                .AsInteger() > 0);
    };
    Formatki.AddField("NalezyDoZestawow", F::ftString, 250, K::fkCalculated);
    // Builds one line for each set the form is in, as "code : text" with CR LF between lines, and
    // cuts the result to the field's size of 250.
    Formatki.OnCalcFields = [this](TQelFields& f) {
        std::string out;
        calc_.QuickExecSQL("SELECT zestaw FROM Zestawy WHERE Formatka = ? ORDER BY zestaw", {},
                           {Variant(f.IntOf("KLUCZ"))});
        for (calc_.First(); !calc_.Eof(); calc_.Next()) {
            const std::string kod = TrimmedText(calc_, "ZESTAW");
            out += (out.empty() ? "" : "\r\n") + kod + " : " + TekstListyFormatek("ZestawyFormatek", kod);
        }
        calc_.Close();
        f.FieldByName("NalezyDoZestawow").SetAsString(out.substr(0, 250));
    };
    for (const char* n : {"IdentPojecia", "GrupaPojecia", "TypWartosciPojecia", "IdentFormatki"})
        Pola.AddField(n, F::ftString, 10, K::fkCalculated);
    Pola.AddField("NazwaPojecia", F::ftString, 40, K::fkCalculated);
    Pola.AddField("NazwaFormatki", F::ftString, 20, K::fkCalculated);
    Pola.AddField("OpisGrupy", F::ftString, 30, K::fkCalculated);
    Pola.AddField("OpisWartosci", F::ftString, 30, K::fkCalculated);
    Pola.AddField("InneFormatki", F::ftBoolean, 0, K::fkCalculated);
    Pola.OnCalcFields = [this](TQelFields& f) {
        const Variant pojecie(f.IntOf("POJECIE")), formatka(f.IntOf("FORMATKA"));
        calc_.QuickExecSQL("SELECT * FROM Pojecia WHERE klucz = ?", {}, {pojecie});
        const bool jest = !calc_.IsEmpty();
        // Reads from the concept row open in calc_, so every use must come before the Close below.
        // Group and type are kept as strings because their texts are looked up after it.
        auto z = [&](const char* pole) { return jest ? TrimmedText(calc_, pole) : std::string(); };
        const std::string grupa = z("GRUPA"), typ = z("TYPWARTOSCI");
        f.FieldByName("IdentPojecia").SetAsString(z("IDENT"));
        f.FieldByName("NazwaPojecia").SetAsString(z("NAZWA"));
        f.FieldByName("GrupaPojecia").SetAsString(grupa);
        f.FieldByName("TypWartosciPojecia").SetAsString(typ);
        calc_.Close();
        f.FieldByName("OpisGrupy").SetAsString(TekstListyFormatek("GrupyPojec", grupa));
        f.FieldByName("OpisWartosci").SetAsString(TekstListyFormatek("TypWartosci", typ));
        // The same calc_ now reads the form, which is why the concept had to be finished with
        // first.
        calc_.QuickExecSQL("SELECT ident, nazwa FROM Formatki WHERE klucz = ?", {}, {formatka});
        const bool forma = !calc_.IsEmpty();
        f.FieldByName("IdentFormatki").SetAsString(forma ? TrimmedText(calc_, "IDENT") : std::string());
        f.FieldByName("NazwaFormatki").SetAsString(forma ? TrimmedText(calc_, "NAZWA") : std::string());
        calc_.Close();
        f.FieldByName("InneFormatki").SetAsBoolean(
            FirstValue(calc_, "SELECT COUNT(pojecie) FROM Pola WHERE pojecie = ? AND formatka <> ?",
                       {pojecie, formatka})
                .AsInteger() > 0);
    };
    Pojecia.AddField("NalezyDoFormatek", F::ftString, 250, K::fkCalculated);
    Pojecia.AddField("OpisGrupy", F::ftString, 30, K::fkCalculated);
    Pojecia.AddField("OpisTypuWartosci", F::ftString, 30, K::fkCalculated);
    Pojecia.OnCalcFields = [this](TQelFields& f) {
        // Nazwy runs on calc_ as well and closes it before returning, so this calculation must not
        // hold calc_ open around the call.
        f.FieldByName("NalezyDoFormatek")
            .SetAsString(Nazwy("SELECT F.Ident, F.Nazwa FROM Pola P, Formatki F "
                               "WHERE F.Klucz = P.Formatka AND P.Pojecie = ? ORDER BY F.Ident, F.Nazwa",
                               {Variant(f.IntOf("KLUCZ"))}, true)
                              .substr(0, 250));
        f.FieldByName("OpisGrupy").SetAsString(TekstListyFormatek("GrupyPojec", f.TextOf("GRUPA")));
        f.FieldByName("OpisTypuWartosci").SetAsString(TekstListyFormatek("TypWartosci", f.TextOf("TYPWARTOSCI")));
    };

    Formatki.BeforePost = [this](TQelClientDataSet& ds) { PrzedZapisemFormatki(ds); };
    Pojecia.BeforePost = [this](TQelClientDataSet& ds) { PrzedZapisemPojecia(ds); };
    // From here the three AfterScroll handlers form the chain from set to form to fields to
    // concept, each one stopped by its own flag.
    Zestawy.AfterScroll = [this](TQelClientDataSet&) {
        if (syncFormatek_)
            SynchronizujFormatkiZestawu();
    };
    // A scroll while the form is being edited leaves the field list as it is.
    Formatki.AfterScroll = [this](TQelClientDataSet&) {
        if (syncPol_ && !Editing(Formatki))
            SynchronizujPolaFormatki();
    };
    Pola.AfterScroll = [this](TQelClientDataSet&) {
        if (syncPojec_)
            SynchronizujPojecia();
    };

    // Zakres and Punkty show the "key=value" lines of two Pojecia columns as rows, so that a range
    // or the points can be edited as a small table.
    Zakres.Name = "Zakres";
    Zakres.Delimiter = "=";
    Zakres.KeyField = "Id";
    Zakres.AddField("Id", F::ftString, 10);
    Zakres.AddField("Wartosc", F::ftString, 120);
    // The id is stored trimmed and in capitals, so "min " typed by hand becomes MIN.
    Zakres.BeforePost = [](TQelClientDataSet& ds) {
        DataSetField& id = ds.FieldByName("Id");
        id.SetAsString(UpperCase(Trim(id.AsString())));
    };
    // The fields must be defined before the data set is created from them, and it must exist
    // before it is tied to Pojecia.
    Zakres.CreateDataSet();
    Zakres.SetDataField("ZAKRES");
    Zakres.SetDataSource(&Pojecia);
    Punkty.Name = "Punkty";
    Punkty.Delimiter = "=";
    Punkty.KeyField = "Id";
    Punkty.AddField("Id", F::ftString, 10);
    Punkty.AddField("Punkty", F::ftInteger);
    Punkty.CreateDataSet();
    Punkty.SetDataField("PUNKTY");
    Punkty.SetDataSource(&Pojecia);
}

TdmFormatkiDanych::~TdmFormatkiDanych()
{
    // The flags go off first, otherwise closing or moving a data set could open the next one of
    // the chain again.
    syncFormatek_ = syncPol_ = syncPojec_ = false;
    // The two detail tables let go of Pojecia before it is closed below.
    Zakres.SetDataSource(nullptr);
    Punkty.SetDataSource(nullptr);
    for (TQelClientDataSet* ds : {&Zestawy, &Formatki, &Pola, &Pojecia, &query_, &calc_}) {
        ds->Close();
        ds->SetProvider(nullptr);
    }
    // Providers are given back last, after the data sets have been detached; this includes slot 6,
    // which the import has released by itself.
    for (auto*& p : providers_)
        system_.FreeProvider(p);
}

// Runs the query and joins its rows with CR LF, without a break at the end; no rows give an empty
// text. With dwieKolumny a row reads "first : second", so the query must then return two columns.
// It uses calc_, which must not be in the middle of another read.
std::string TdmFormatkiDanych::Nazwy(const std::string& sql, const std::vector<Variant>& params, bool dwieKolumny)
{
    std::string out;
    calc_.QuickExecSQL(sql, {}, params);
    for (calc_.First(); !calc_.Eof(); calc_.Next()) {
        std::string linia = Trim(calc_.Fields(0).AsString());
        if (dwieKolumny)
            linia += " : " + Trim(calc_.Fields(1).AsString());
        out += (out.empty() ? "" : "\r\n") + linia;
    }
    calc_.Close();
    return out;
}

// ------------------------------------------------------------------ sets

void TdmFormatkiDanych::SetZestaw(const std::string& zestaw)
{
    const std::string kod = Trim(zestaw);
    // The same set is not read twice. Methods that need a fresh list therefore empty zestaw_
    // before they call this one.
    if (kod == zestaw_ && Zestawy.Active())
        return;
    Zestawy.Close();
    zestaw_ = kod;
    // An empty code leaves Zestawy closed, and the step below then closes forms, fields and
    // concept as well.
    if (!zestaw_.empty()) {
        Zestawy.CommandText = "SELECT * FROM Zestawy WHERE zestaw = ? ORDER BY Formatka";
        Zestawy.Params = {Variant(zestaw_)};
        Zestawy.Open();
    }
    // Called directly and not left to a scroll event, so that the chain also follows when the list
    // is closed or has no rows.
    if (syncFormatek_)
        SynchronizujFormatkiZestawu();
}

bool TdmFormatkiDanych::FormatkaWZestawie(std::int64_t formatka)
{
    // Asks the database and not the open list, so the answer also counts rows added since the list
    // was read.
    return RowExists(query_, "SELECT formatka FROM Zestawy WHERE zestaw = ? AND formatka = ?",
                     {Variant(zestaw_), Variant(formatka)});
}

void TdmFormatkiDanych::DolaczFormatkeZestawu(std::int64_t formatka)
{
    // Without a chosen set or a valid key there is nothing to attach, and the call ends without an
    // error.
    if (zestaw_.empty() || formatka <= 0)
        return;
    ModuleWork(system_, query_, &runner_).Run([&] {
        query_.QuickExecSQL("INSERT INTO Zestawy (zestaw, formatka) VALUES (?, ?)", {},
                            {Variant(zestaw_), Variant(formatka)});
    });
    // The row was inserted by SQL, past the Zestawy data set, so the list must be read again.
    // Emptying zestaw_ gets SetZestaw past its test for an unchanged set; the copy keeps the code
    // for the call.
    const std::string kod = zestaw_;
    zestaw_.clear();
    SetZestaw(kod);
    Zestawy.Locate("FORMATKA", {Variant(formatka)});
}

void TdmFormatkiDanych::UsunFormatkeZestawu()
{
    if (!Biezacy(Zestawy))
        return;
    // Only the link between set and form goes; the form itself stays in Formatki.
    ModuleWork(system_, query_, &runner_).DeleteRow(Zestawy);
    Zestawy.MergeChangeLog();
    if (syncFormatek_)
        SynchronizujFormatkiZestawu();
}

bool TdmFormatkiDanych::InneZestawy(std::int64_t formatka)
{
    return FirstValue(query_, "SELECT COUNT(formatka) FROM Zestawy WHERE formatka = ? AND zestaw <> ?",
                      {Variant(formatka), Variant(zestaw_)})
               .AsInteger() > 0;
}

// ------------------------------------------------------------------ forms

std::int64_t TdmFormatkiDanych::BiezacaFormatka()
{
    // Gives 0 when no form is open. A form still being inserted counts too, although it may not be
    // in the database yet, so its key is usable before the first save.
    return Formatki.Active() && (!Formatki.IsEmpty() || Formatki.State() == TDataSetState::dsInsert)
               ? FieldInt(Formatki, "KLUCZ")
               : 0;
}

void TdmFormatkiDanych::OtworzFormatke(std::int64_t formatka)
{
    // Opens one form at most. A key without a row gives an empty data set, which FormatkiAppend
    // uses as the place for its new row.
    Formatki.Close();
    Formatki.CommandText = "SELECT * FROM Formatki WHERE klucz = ?";
    Formatki.Params = {Variant(formatka)};
    Formatki.Open();
    if (syncPol_)
        SynchronizujPolaFormatki();
}

void TdmFormatkiDanych::FormatkiAppend()
{
    // The key is taken before anything is opened, so a failure here leaves the current form
    // untouched.
    const std::int64_t klucz = ModuleWork(system_, query_, &runner_).NewKey("DAJ_FORMATKE", kBrakKluczaFormatki);
    OtworzFormatke(klucz);
    Formatki.Append();
    Formatki.FieldByName("KLUCZ").SetAsInteger(klucz);
}

void TdmFormatkiDanych::PrzedZapisemFormatki(TQelClientDataSet& ds)
{
    // Runs before every Post of Formatki, including the one made by the import. Ident and name are
    // required, and the ident is kept trimmed and in capitals: " ab1" becomes "AB1".
    const std::string ident = UpperCase(TrimmedText(ds, "IDENT"));
    if (ident.empty() || TrimmedText(ds, "NAZWA").empty())
        throw Error(kBrakFormatki);
    if (ident != FieldText(ds, "IDENT"))
        ds.FieldByName("IDENT").SetAsString(ident);
    // The row's own key is left out, so a form can be saved again under its own ident. UPPER makes
    // the comparison independent of the case of stored idents.
    if (RowExists(query_, "SELECT Ident FROM Formatki WHERE UPPER(Ident) = ? AND Klucz <> ?",
                  {Variant(ident), Variant(FieldInt(ds, "KLUCZ"))}))
        throw Error(kJestFormatka);
}

void TdmFormatkiDanych::Zapisz(TQelClientDataSet& ds)
{
    ModuleWork(system_, query_, &runner_).SaveRow(ds);
    // The row is already saved; merging the log keeps it from being sent again with the next
    // change.
    ds.MergeChangeLog();
}

void TdmFormatkiDanych::FormatkiZapisz()
{
    if (!Editing(Formatki))
        return;
    // State and key are read now, because Post ends the insert state and the code below still
    // needs to know that the form was new.
    const bool nowa = Formatki.State() == TDataSetState::dsInsert;
    const std::int64_t klucz = FieldInt(Formatki, "KLUCZ");
    // With the steps off, posting cannot reopen the form or its fields in the middle of the save.
    const bool sf = syncFormatek_, sp = syncPol_;
    syncFormatek_ = syncPol_ = false;
    try {
        // A new form joins the set chosen, in the same transaction.
        Formatki.SaveOrKeepEditing([&] {
            ModuleWork(system_, query_, &runner_).Run([&] {
                // Post runs the checks of PrzedZapisemFormatki, and its error leaves the
                // transaction before any set row is written. ApplyUpdates(0) tolerates no failed
                // row.
                Formatki.Post();
                Formatki.ApplyUpdates(0);
                if (nowa && !zestaw_.empty())
                    query_.QuickExecSQL("INSERT INTO Zestawy (zestaw, formatka) VALUES (?, ?)", {},
                                        {Variant(zestaw_), Variant(klucz)});
            });
        });
    } catch (...) {
        syncFormatek_ = sf;
        syncPol_ = sp;
        throw;
    }
    // Done only after the transaction has succeeded; merging earlier would drop the pending change
    // even if the database had refused it.
    Formatki.MergeChangeLog();
    syncFormatek_ = sf;
    syncPol_ = sp;
    if (!zestaw_.empty()) {
        // The set's list shows the new form and the forms' names anew.
        const std::string kod = zestaw_;
        // Held off once more, so that reading the list does not open the form of its first row
        // before Locate reaches the saved one.
        const bool s = syncFormatek_;
        syncFormatek_ = false;
        zestaw_.clear();
        SetZestaw(kod);
        Zestawy.Locate("FORMATKA", {Variant(klucz)});
        syncFormatek_ = s;
    }
    // The form is reopened only when the list stands on it. A saved form that is not in the chosen
    // set stays open as it is.
    if (syncFormatek_ && Biezacy(Zestawy) && FieldInt(Zestawy, "FORMATKA") == klucz)
        SynchronizujFormatkiZestawu();
}

void TdmFormatkiDanych::FormatkiAnuluj()
{
    // After the cancel the chain goes back to the form of the current set row, which also replaces
    // a new form that was given up.
    if (Editing(Formatki))
        Formatki.Cancel();
    if (syncFormatek_)
        SynchronizujFormatkiZestawu();
}

void TdmFormatkiDanych::FormatkiUsun()
{
    if (!Biezacy(Formatki))
        return;
    const Variant klucz(FieldInt(Formatki, "KLUCZ"));
    const bool sf = syncFormatek_;
    // Kept off until the set list has been read again, since it still shows the deleted form.
    syncFormatek_ = false;
    try {
        ModuleWork(system_, query_, &runner_).Run([&] {
            // The fields are detached (the concepts stay) and the form leaves
            // every set it belongs to.
            query_.QuickExecSQL("DELETE FROM Pola WHERE Formatka = ?", {}, {klucz});
            query_.QuickExecSQL("DELETE FROM Zestawy WHERE Formatka = ?", {}, {klucz});
            // Rows that refer to the form have gone first; the form's own row follows in the same
            // transaction.
            Formatki.Delete();
            Formatki.ApplyUpdates(0);
        });
    } catch (...) {
        // The transaction has failed, so the deleted row is brought back in the data set as well.
        Formatki.CancelUpdates();
        syncFormatek_ = sf;
        throw;
    }
    Formatki.MergeChangeLog();
    syncFormatek_ = sf;
    const std::string kod = zestaw_;
    zestaw_.clear();
    SetZestaw(kod);
    // Without a chosen set, SetZestaw walks the chain only if syncFormatek_ is on; this call makes
    // sure the deleted form's fields do not stay on show.
    if (zestaw_.empty() && syncPol_)
        SynchronizujPolaFormatki();
}

// ------------------------------------------------------------------ fields

void TdmFormatkiDanych::OtworzPolaFormatki(std::int64_t formatka)
{
    // Pola has two views. This one lists the fields of one form in their order;
    // OtworzFormatkiPojecia lists the forms that use one concept.
    Pola.Close();
    Pola.CommandText = "SELECT * FROM Pola WHERE Formatka = ? ORDER BY numer";
    Pola.Params = {Variant(formatka)};
    Pola.Open();
    if (syncPojec_)
        SynchronizujPojecia();
}

void TdmFormatkiDanych::OtworzFormatkiPojecia(std::int64_t pojecie)
{
    // The rows now differ by form and not by concept, and the calculated form ident and name tell
    // them apart.
    Pola.Close();
    Pola.CommandText = "SELECT * FROM Pola WHERE Pojecie = ? ORDER BY formatka";
    Pola.Params = {Variant(pojecie)};
    Pola.Open();
    if (syncPojec_)
        SynchronizujPojecia();
}

bool TdmFormatkiDanych::PoleWFormatce(std::int64_t pojecie)
{
    return RowExists(query_, "SELECT pojecie FROM Pola WHERE formatka = ? AND pojecie = ?",
                     {Variant(BiezacaFormatka()), Variant(pojecie)});
}

void TdmFormatkiDanych::PrzygotujPola()
{
    // A list that is already open is left alone, whichever of the two views it shows.
    if (!Pola.Active())
        OtworzPolaFormatki(BiezacaFormatka());
}

void TdmFormatkiDanych::DolaczPojecieFormatki(std::int64_t pojecie)
{
    const std::int64_t formatka = BiezacaFormatka();
    if (formatka <= 0 || pojecie <= 0)
        return;
    ModuleWork(system_, query_, &runner_).Run([&] {
        // The form's row is locked while its highest number is read: two
        // workstations attaching at once get numbers one after the other.
        ZBlokadaWiersza(query_, [&] {
            query_.QuickExecSQL("SELECT klucz FROM Formatki WHERE klucz = ? WITH LOCK", {}, {Variant(formatka)});
        });
        // The new field goes last: with the numbers 1, 2 and 5 in use it gets 6, and gaps are not
        // filled. The lock lasts until the transaction ends, so reading the number and inserting
        // the row must stay in the same Run.
        const std::int64_t numer =
            FirstValue(query_, "SELECT MAX(Numer) FROM Pola WHERE formatka = ?", {Variant(formatka)}).AsInteger() +
            1;
        query_.QuickExecSQL("INSERT INTO Pola (formatka, pojecie, numer) VALUES (?, ?, ?)", {},
                            {Variant(formatka), Variant(pojecie), Variant(numer)});
    });
    // The step is off while the list is reopened and moved, so that only the concept just attached
    // is loaded, once, at the end.
    const bool s = syncPojec_;
    syncPojec_ = false;
    OtworzPolaFormatki(formatka);
    Pola.Locate("POJECIE", {Variant(pojecie)});
    syncPojec_ = s;
    if (syncPojec_)
        SynchronizujPojecia();
}

void TdmFormatkiDanych::UsunPojecieFormatki()
{
    if (!Biezacy(Pola))
        return;
    // Removes the field from the form; the concept stays and can be attached again.
    ModuleWork(system_, query_, &runner_).DeleteRow(Pola);
    Pola.MergeChangeLog();
    if (syncPojec_)
        SynchronizujPojecia();
}

// ------------------------------------------------------------------ concepts

void TdmFormatkiDanych::OtworzPojecie(std::int64_t pojecie)
{
    Pojecia.Close();
    Pojecia.CommandText = "SELECT * FROM Pojecia WHERE klucz = ?";
    Pojecia.Params = {Variant(pojecie)};
    Pojecia.Open();
    // Numbers get the rows of their range and norms to fill in.
    Pojecia.FieldByName("TYPWARTOSCI").SetOnChange([](DataSetField& f) {
        TQelClientDataSet& ds = f.DataSet();
        const std::string typ = Trim(f.AsString());
        // Only a blank range gets these rows, so changing the type never overwrites limits already
        // entered. They are the four keys that PrzedZapisemPojecia checks, and left blank they
        // count as no limit.
        if ((typ == "I" || typ == "N") && Trim(FieldText(ds, "ZAKRES")).empty())
            ds.FieldByName("ZAKRES").SetAsString("MIN=\r\nMAX=\r\nMINNORMA=\r\nMAXNORMA=");
    });
}

void TdmFormatkiDanych::PojeciaAppend()
{
    // Works like FormatkiAppend: the fresh key opens an empty data set, and the new row gets the
    // key at once.
    const std::int64_t klucz = ModuleWork(system_, query_, &runner_).NewKey("DAJ_POJECIE", kBrakKluczaPojecia);
    OtworzPojecie(klucz);
    Pojecia.Append();
    Pojecia.FieldByName("KLUCZ").SetAsInteger(klucz);
}

void TdmFormatkiDanych::PrzedZapisemPojecia(TQelClientDataSet& ds)
{
    // Runs before each Post of Pojecia and also for concepts created by the import, so both obey
    // the same rules.
    const std::string ident = UpperCase(TrimmedText(ds, "IDENT"));
    const std::string typ = TrimmedText(ds, "TYPWARTOSCI");
    if (ident.empty() || TrimmedText(ds, "NAZWA").empty() || typ.empty() || TrimmedText(ds, "GRUPA").empty())
        throw Error(kBrakPojecia);
    if (ident != FieldText(ds, "IDENT"))
        ds.FieldByName("IDENT").SetAsString(ident);
    // As with forms, the concept's own row is excluded and case is ignored.
    if (RowExists(query_, "SELECT Ident FROM Pojecia WHERE UPPER(Ident) = ? AND Klucz <> ?",
                  {Variant(ident), Variant(FieldInt(ds, "KLUCZ"))}))
        throw Error(kJestPojecie + ident);
    if (typ == "I" || typ == "N") {
        const std::vector<std::string> zakres = Linie(FieldText(ds, "ZAKRES"));
        const double min = LiczbaZakresu(zakres, "MIN"), max = LiczbaZakresu(zakres, "MAX");
        // Two zeros, which is also what blank lines give, mean that no range is set. Otherwise the
        // minimum must be lower than the maximum: 1 and 10 pass, 10 and 10 are refused.
        if ((min != 0 || max != 0) && min >= max)
            throw Error(kZakres);
        const double minN = LiczbaZakresu(zakres, "MINNORMA"), maxN = LiczbaZakresu(zakres, "MAXNORMA");
        if ((minN != 0 || maxN != 0) && minN >= maxN)
            throw Error(kNorma);
    }
}

void TdmFormatkiDanych::PojeciaZapisz()
{
    if (!Editing(Pojecia))
        return;
    // Read before Post, which ends the insert state.
    const bool nowe = Pojecia.State() == TDataSetState::dsInsert;
    const std::int64_t klucz = FieldInt(Pojecia, "KLUCZ");
    const std::int64_t formatka = BiezacaFormatka();
    // An existing concept, or a new one with no form open, is saved alone and joins no form.
    if (!nowe || formatka <= 0) {
        Zapisz(Pojecia);
        // The field list shows the concept's ident, name and type as calculated fields, so it must
        // be refreshed after a change.
        if (Pola.Active())
            Pola.Refresh();
        return;
    }
    // A new concept becomes the form's last field in the same transaction.
    const bool s = syncPojec_;
    syncPojec_ = false;
    try {
        Pojecia.SaveOrKeepEditing([&] {
            ModuleWork(system_, query_, &runner_).Run([&] {
                // The concept is written before the field row that refers to it. If attaching
                // fails, the transaction takes the concept back too.
                Pojecia.Post();
                Pojecia.ApplyUpdates(0);
                // The same lock and numbering as in DolaczPojecieFormatki, so that two
                // workstations do not give out the same number.
                ZBlokadaWiersza(query_, [&] {
                    query_.QuickExecSQL("SELECT klucz FROM Formatki WHERE klucz = ? WITH LOCK", {},
                                        {Variant(formatka)});
                });
                const std::int64_t numer = FirstValue(query_, "SELECT MAX(Numer) FROM Pola WHERE formatka = ?",
                                                      {Variant(formatka)})
                                               .AsInteger() +
                                           1;
                query_.QuickExecSQL("INSERT INTO Pola (formatka, pojecie, numer) VALUES (?, ?, ?)", {},
                                    {Variant(formatka), Variant(klucz), Variant(numer)});
            });
        });
    } catch (...) {
        syncPojec_ = s;
        throw;
    }
    Pojecia.MergeChangeLog();
    OtworzPolaFormatki(formatka);
    Pola.Locate("POJECIE", {Variant(klucz)});
    syncPojec_ = s;
    if (syncPojec_)
        SynchronizujPojecia();
}

void TdmFormatkiDanych::PojeciaAnuluj()
{
    // The step below reopens the concept of the current field in place of the one given up.
    if (Editing(Pojecia))
        Pojecia.Cancel();
    if (syncPojec_)
        SynchronizujPojecia();
}

bool TdmFormatkiDanych::InneFormatki(std::int64_t pojecie)
{
    // Compares with the form now open. With none open the key is 0, so use by any stored form
    // counts.
    return FirstValue(query_, "SELECT COUNT(pojecie) FROM Pola WHERE pojecie = ? AND formatka <> ?",
                      {Variant(pojecie), Variant(BiezacaFormatka())})
               .AsInteger() > 0;
}

void TdmFormatkiDanych::PojeciaUsun()
{
    if (!Biezacy(Pojecia))
        return;
    const std::int64_t klucz = FieldInt(Pojecia, "KLUCZ");
    // Checked before the transaction starts. Once it passes, the current form's link is the one
    // left for the DELETE below to remove.
    if (InneFormatki(klucz))
        throw Error(kPojecieWInnych);
    const bool s = syncPojec_;
    syncPojec_ = false;
    try {
        ModuleWork(system_, query_, &runner_).Run([&] {
            query_.QuickExecSQL("DELETE FROM Pola WHERE Pojecie = ?", {}, {Variant(klucz)});
            Pojecia.Delete();
            Pojecia.ApplyUpdates(0);
        });
    } catch (...) {
        // Brings the concept's row back in the data set after the database has refused the
        // deletion.
        Pojecia.CancelUpdates();
        syncPojec_ = s;
        throw;
    }
    Pojecia.MergeChangeLog();
    // The field rows were deleted by SQL, past the Pola data set, so an open list is read again.
    if (Pola.Active())
        OtworzPolaFormatki(BiezacaFormatka());
    syncPojec_ = s;
    if (syncPojec_)
        SynchronizujPojecia();
}

// ------------------------------------------------------------------ steps

void TdmFormatkiDanych::SetSynchronizacjaFormatekZestawu(bool on)
{
    // Switching a step on catches up at once with the current row; switching it off leaves the
    // open data as it is.
    syncFormatek_ = on;
    if (on)
        SynchronizujFormatkiZestawu();
}

void TdmFormatkiDanych::SetSynchronizacjaPolFormatki(bool on)
{
    syncPol_ = on;
    if (on)
        SynchronizujPolaFormatki();
}

void TdmFormatkiDanych::SetSynchronizacjaPojec(bool on)
{
    syncPojec_ = on;
    if (on)
        SynchronizujPojecia();
}

void TdmFormatkiDanych::SynchronizujFormatkiZestawu()
{
    // With a set row, OtworzFormatke opens the form and passes the step on if syncPol_ allows it.
    // Without one, the next level is called regardless of syncPol_, so that no fields of a former
    // form stay on show.
    Formatki.Close();
    if (Biezacy(Zestawy))
        OtworzFormatke(FieldInt(Zestawy, "FORMATKA"));
    else
        SynchronizujPolaFormatki();
}

void TdmFormatkiDanych::SynchronizujPolaFormatki()
{
    // The same pattern one level down: no current form means that the concept is closed too.
    Pola.Close();
    if (Biezacy(Formatki))
        OtworzPolaFormatki(FieldInt(Formatki, "KLUCZ"));
    else
        SynchronizujPojecia();
}

void TdmFormatkiDanych::SynchronizujPojecia()
{
    // The end of the chain; without a current field no concept stays open.
    Pojecia.Close();
    if (Biezacy(Pola))
        OtworzPojecie(FieldInt(Pola, "POJECIE"));
}

// ------------------------------------------------------------------ designer's reads

TPojecieFormatki TdmFormatkiDanych::CzytajPojecie(std::int64_t pojecie)
{
    // Reads through query_, so the concept open for editing is not moved. An unknown key gives
    // back the record as it was constructed.
    TPojecieFormatki p;
    query_.QuickExecSQL("SELECT klucz, ident, nazwa, grupa, typwartosci, zakres FROM Pojecia WHERE klucz = ?", {},
                        {Variant(pojecie)});
    if (!query_.IsEmpty()) {
        p.klucz = FieldInt(query_, "KLUCZ");
        p.ident = TrimmedText(query_, "IDENT");
        p.nazwa = TrimmedText(query_, "NAZWA");
        p.grupa = TrimmedText(query_, "GRUPA");
        p.typWartosci = TrimmedText(query_, "TYPWARTOSCI");
        p.zakres = FieldText(query_, "ZAKRES");
    }
    query_.Close();
    return p;
}

std::vector<TPojecieFormatki> TdmFormatkiDanych::PojeciaFormatki(std::int64_t formatka)
{
    std::vector<TPojecieFormatki> out;
    // Fields come in the form's order; those with equal numbers are sorted by ident.
    query_.QuickExecSQL("SELECT PJ.* FROM Pojecia PJ, Pola PL WHERE PL.Pojecie = PJ.Klucz AND PL.Formatka = ? "
                        "ORDER BY PL.Numer, PJ.Ident",
                        {}, {Variant(formatka)});
    for (query_.First(); !query_.Eof(); query_.Next()) {
        TPojecieFormatki p;
        p.klucz = FieldInt(query_, "KLUCZ");
        p.ident = TrimmedText(query_, "IDENT");
        p.nazwa = TrimmedText(query_, "NAZWA");
        p.grupa = TrimmedText(query_, "GRUPA");
        p.typWartosci = TrimmedText(query_, "TYPWARTOSCI");
        p.zakres = FieldText(query_, "ZAKRES");
        out.push_back(std::move(p));
    }
    query_.Close();
    return out;
}

// ------------------------------------------------------------------ the file

std::string TdmFormatkiDanych::TekstEksportu(const std::string& uklad)
{
    // Starts from the layout text passed in and adds the sections of each field after it. The
    // import relies on this order.
    TQelParamList lista(uklad);
    const std::int64_t formatka = BiezacaFormatka();
    query_.QuickExecSQL("SELECT PL.NUMER, PJ.* FROM Pola PL JOIN Pojecia PJ ON PJ.KLUCZ = PL.POJECIE "
                        "WHERE PL.FORMATKA = ? ORDER BY PL.NUMER, PJ.IDENT",
                        {}, {Variant(formatka)});
    struct Wpis {
        std::string klucz;
        std::vector<std::pair<const char*, std::string>> wartosci;
        std::string zakres, normy, punkty;
    };
    std::vector<Wpis> wpisy;
    for (query_.First(); !query_.Eof(); query_.Next()) {
        Wpis w;
        // The concept's key links the sections: key 12 gives Pole.12, Zakres.12, Normy.12 and
        // Punkty.12, and a control in the layout points to it with KluczPojecia=12.
        w.klucz = std::to_string(FieldInt(query_, "KLUCZ"));
        w.wartosci = {{"NumerKolejny", FieldText(query_, "NUMER")}, {"Ident", TrimmedText(query_, "IDENT")},
                      {"Nazwa", TrimmedText(query_, "NAZWA")},      {"Grupa", TrimmedText(query_, "GRUPA")},
                      {"TypWartosci", TrimmedText(query_, "TYPWARTOSCI")},
                      {"Format", FieldText(query_, "FORMAT")},     {"Domyslne", FieldText(query_, "DOMYSLNE")},
                      {"Sumowac_do", TrimmedText(query_, "SUMOWAC_DO")},
                      {"Import", FieldText(query_, "IMPORT")},     {"jm", FieldText(query_, "JM")}};
        w.zakres = FieldText(query_, "ZAKRES");
        w.normy = FieldText(query_, "NORMY");
        w.punkty = FieldText(query_, "PUNKTY");
        wpisy.push_back(std::move(w));
    }
    // All rows have been copied, so query_ is free again before the text is built.
    query_.Close();
    for (const Wpis& w : wpisy) {
        const std::string sekcja = "Pole." + w.klucz;
        lista.GetSection(sekcja);
        for (const auto& [klucz, wartosc] : w.wartosci)
            lista.WriteAsString(sekcja, klucz, wartosc);
        lista.WriteAsMemo("Zakres." + w.klucz, w.zakres);
        lista.WriteAsMemo("Normy." + w.klucz, w.normy);
        lista.WriteAsMemo("Punkty." + w.klucz, w.punkty);
    }
    return lista.GetParamText();
}

void TdmFormatkiDanych::ZapiszDoPliku(const std::string& plik, const std::string& uklad)
{
    // The exported text is parsed once more because the parameter list does the writing; its false
    // result becomes an error here.
    if (!TQelParamList(TekstEksportu(uklad)).WriteToFile(plik))
        throw Error("Nie można zapisać pliku " + plik);
}

TWynikImportu TdmFormatkiDanych::Importuj(const TQelParamList& plik)
{
    // Replaces the fields and the layout of the current form with those of the file. A concept
    // with the same ident is reused unchanged, others are created under new keys. All writing is
    // one transaction, so a failure leaves the form as it was.
    const std::int64_t formatka = BiezacaFormatka();
    // A form being edited is refused, because the import edits and posts the same row and would
    // save the user's pending changes with it.
    if (formatka <= 0 || Editing(Formatki))
        throw Error("Brak formatki do odczytania definicji");
    // Every section checked before anything is written.
    std::set<std::string> pola;
    for (int i = 0; i < plik.Count(); ++i) {
        const std::string nazwa = plik.SectionName(i);
        if (!JestSekcjaPola(nazwa))
            continue;
        long long k = 0;
        if (!TryParseInteger(PoKropce(nazwa), k) || k <= 0 || Trim(plik.ReadAsString(nazwa, "Ident")).empty() ||
            Trim(plik.ReadAsString(nazwa, "TypWartosci")).empty())
            throw Error("Niepoprawny opis pola danych w sekcji [" + nazwa + "]");
        pola.insert(PoKropce(nazwa));
    }
    // A second pass, since a control may stand above the section of its field and all field keys
    // must be known first.
    for (int i = 0; i < plik.Count(); ++i) {
        const std::string nazwa = plik.SectionName(i);
        if (JestSekcjaPola(nazwa) || JestSekcjaDanychPola(nazwa))
            continue;
        SprawdzSekcjeUkladu(plik, i);
        // Labels show no data, so their key is not checked.
        if (RodzajTypuPola(plik.ReadAsString(nazwa, "TypPola")) == TRodzajKontrolki::Etykieta)
            continue;
        const int k = plik.ReadAsInteger(nazwa, "KluczPojecia", 0);
        if (k > 0 && !pola.count(std::to_string(k)))
            throw Error("Brak opisu pola danych " + std::to_string(k) + " dla sekcji [" + nazwa + "]");
    }

    TWynikImportu wynik;
    std::map<std::string, std::pair<std::int64_t, std::string>> klucze;  // old key -> new key, ident
    const bool sf = syncFormatek_, sp = syncPol_, sj = syncPojec_;
    syncFormatek_ = syncPol_ = syncPojec_ = false;
    // New concepts are built in a data set of their own, which leaves Pojecia and the range and
    // points tables tied to it alone.
    TQelClientDataSet nowe;
    nowe.Name = "NowePojecie";
    nowe.TableName = "POJECIA";
    nowe.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    nowe.SetProvider(providers_[6]);
    nowe.BeforePost = [this](TQelClientDataSet& ds) { PrzedZapisemPojecia(ds); };
    // Needed after success and after failure alike: it releases the provider from the local data
    // set and puts the three flags back.
    auto przywroc = [&] {
        nowe.Close();
        nowe.SetProvider(nullptr);
        syncFormatek_ = sf;
        syncPol_ = sp;
        syncPojec_ = sj;
    };
    try {
        ModuleWork work(system_, query_, &runner_);
        Formatki.SaveOrKeepEditing([&] {
            work.Run([&] {
                // Only the links are deleted. The concepts stay, since other forms may use them.
                query_.QuickExecSQL("DELETE FROM Pola WHERE Formatka = ?", {}, {Variant(formatka)});
                // Two sections can lead to the same concept; this set keeps it from being attached
                // to the form twice.
                std::set<std::int64_t> dolaczone;
                // Fields in the file's order of NumerKolejny; one without a
                // number goes after the numbered ones.
                std::vector<std::pair<std::int64_t, long long>> numery;
                std::vector<TKontrolkaUkladu> uklad;
                // The walk goes backwards because the export puts field sections below the layout:
                // each field's new key is then known before the controls that need it. Controls
                // are inserted at the front of uklad, which restores the file's order.
                for (int i = plik.Count() - 1; i >= 0; --i) {
                    const std::string nazwa = plik.SectionName(i);
                    if (JestSekcjaDanychPola(nazwa))
                        continue;
                    if (!JestSekcjaPola(nazwa)) {
                        const std::optional<TRodzajKontrolki> r = RodzajTypuPola(plik.ReadAsString(nazwa, "TypPola"));
                        // The section is copied into a list of its own, so that OdczytajUklad
                        // returns just this control.
                        TQelParamList jedna;
                        ParamSection& s = jedna.GetSection(nazwa);
                        for (const std::string& l : plik.Get(i).Lines())
                            s.Add(l);
                        std::vector<TKontrolkaUkladu> k = OdczytajUklad(jedna.GetParamText());
                        // A section that gives no control, or one of an unknown type, is left out
                        // of the layout.
                        if (k.empty() || !r)
                            continue;
                        if (k[0].kluczPojecia > 0) {
                            const auto it = klucze.find(std::to_string(k[0].kluczPojecia));
                            // Keys in the file belong to the database it was written from. If
                            // KluczPojecia is 12 and the same ident has key 40 here, the control
                            // gets 40 and that ident.
                            k[0].kluczPojecia = it == klucze.end() ? 0 : static_cast<int>(it->second.first);
                            k[0].polaZmienna = it == klucze.end() ? std::string() : it->second.second;
                        }
                        uklad.insert(uklad.begin(), k[0]);
                        continue;
                    }
                    const std::string ident = UpperCase(Trim(plik.ReadAsString(nazwa, "Ident")));
                    const std::string typ = Trim(plik.ReadAsString(nazwa, "TypWartosci"));
                    query_.QuickExecSQL("SELECT klucz, ident, nazwa, TypWartosci FROM Pojecia WHERE UPPER(ident) = ?",
                                        {}, {Variant(ident)});
                    std::int64_t klucz = 0;
                    if (!query_.IsEmpty()) {
                        klucz = FieldInt(query_, "KLUCZ");
                        // The existing concept keeps its own type; the difference is only reported
                        // to the caller.
                        if (TrimmedText(query_, "TYPWARTOSCI") != typ)
                            wynik.niezgodnosci.push_back(TrimmedText(query_, "IDENT") + " : " +
                                                         TrimmedText(query_, "NAZWA"));
                        query_.Close();
                    } else {
                        // query_ must be free here, because NewKey and the checks run by Post use
                        // it as well.
                        query_.Close();
                        klucz = work.NewKey("DAJ_POJECIE", kBrakKluczaPojecia);
                        nowe.Close();
                        nowe.CommandText = "SELECT * FROM Pojecia WHERE klucz = ?";
                        nowe.Params = {Variant(klucz)};
                        nowe.Open();
                        nowe.Append();
                        nowe.FieldByName("KLUCZ").SetAsInteger(klucz);
                        // Empty values are not assigned, so the column stays unset and does not
                        // get an empty text.
                        auto pole = [&](const char* kolumna, const std::string& wartosc) {
                            if (!wartosc.empty())
                                nowe.FieldByName(kolumna).SetAsString(wartosc);
                        };
                        pole("IDENT", ident);
                        pole("NAZWA", Trim(plik.ReadAsString(nazwa, "Nazwa")));
                        pole("GRUPA", Trim(plik.ReadAsString(nazwa, "Grupa")));
                        pole("TYPWARTOSCI", typ);
                        pole("FORMAT", plik.ReadAsString(nazwa, "Format"));
                        pole("DOMYSLNE", plik.ReadAsString(nazwa, "Domyslne"));
                        pole("SUMOWAC_DO", Trim(plik.ReadAsString(nazwa, "Sumowac_do")));
                        pole("IMPORT", plik.ReadAsString(nazwa, "Import"));
                        pole("JM", plik.ReadAsString(nazwa, "jm"));
                        // The range, norms and points are found by the key used in the file, not
                        // by the new one.
                        const std::string stary = PoKropce(nazwa);
                        pole("ZAKRES", plik.ReadAsMemo("Zakres." + stary));
                        pole("NORMY", plik.ReadAsMemo("Normy." + stary));
                        pole("PUNKTY", plik.ReadAsMemo("Punkty." + stary));
                        nowe.Post();
                        // The concept must be in the database before a Pola row refers to it
                        // further down.
                        nowe.ApplyUpdates(0);
                        nowe.Close();
                    }
                    // Recorded even for a repeated ident, so that controls pointing to either
                    // section find the concept.
                    klucze[PoKropce(nazwa)] = {klucz, ident};
                    // Since the walk is backwards, a repeated concept takes its number from the
                    // section lowest in the file.
                    if (dolaczone.insert(klucz).second) {
                        long long n = 0;
                        // A number that cannot be read or lies outside 1 to 1000000 counts as
                        // missing.
                        if (!TryParseInteger(Trim(plik.ReadAsString(nazwa, "NumerKolejny")), n) || n <= 0 ||
                            n > 1000000)
                            n = 0;
                        numery.emplace_back(klucz, n);
                    }
                }
                long long najwyzszy = 0;
                for (const auto& [k, n] : numery)
                    najwyzszy = std::max(najwyzszy, n);
                // numery was filled from the end of the file, so the reverse walk gives file
                // order. Fields without a number continue after the highest one: 2, none, 5, none
                // becomes 2, 6, 5, 7.
                for (auto it = numery.rbegin(); it != numery.rend(); ++it) {
                    const long long n = it->second > 0 ? it->second : ++najwyzszy;
                    query_.QuickExecSQL("INSERT INTO Pola (formatka, pojecie, numer) VALUES (?, ?, ?)", {},
                                        {Variant(formatka), Variant(it->first), Variant(static_cast<std::int64_t>(n))});
                }
                wynik.uklad = TekstUkladu(uklad);
                if (Formatki.State() == TDataSetState::dsBrowse)
                    Formatki.Edit();
                // The layout, now with this database's keys, is saved in the same transaction as
                // the field rows, so the two always agree.
                Formatki.FieldByName("OPIS").SetAsString(wynik.uklad);
                Formatki.Post();
                Formatki.ApplyUpdates(0);
            });
        });
    } catch (...) {
        przywroc();
        // The failed save may leave the form in editing with the imported layout in it; the cancel
        // drops that text.
        if (Editing(Formatki))
            Formatki.Cancel();
        throw;
    }
    Formatki.MergeChangeLog();
    przywroc();
    // The field rows were replaced by SQL, so the list is read again whatever the state of the
    // steps.
    OtworzPolaFormatki(formatka);
    return wynik;
}

} // namespace qel
