/*
 * Edits import schemas in a client dataset and turns raw import values into phone numbers and
 * document lists. SchematyImportuOtworz sets the kind that later new schemas take, so it comes
 * first. Each memo setter parses the whole text, changes it and writes it back through
 * ZapiszSchemat, which puts the row into edit; nothing reaches the database until
 * SchematyImportuZapisz posts and applies it. The free functions at the end share no state with
 * the class.
 */
#include "dImport.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelImportMapping.h"
#include "QelText.h"
#include "dSystem.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace qel {

namespace {
constexpr const char* kOgolne = "OGOLNE";
constexpr const char* kPolaczenia = "POLACZENIA";
} // namespace

// Two providers are taken so that the key query runs apart from the schema list, which may be open
// at that moment.
TdmImport::TdmImport(TdmSystem& system, int userKey) : system_(system), userKey_(userKey)
{
    provider_ = system_.NewProvider();
    // A constructor that throws gets no destructor call, so the first provider has to be returned
    // here by hand.
    try {
        queryProvider_ = system_.NewProvider();
    } catch (...) {
        system_.FreeProvider(provider_);
        throw;
    }
    SchematyImportu.SetProvider(provider_);
    SchematyImportu.Name = "SchematyImportu";
    SchematyImportu.TableName = "SCHEMATYIMPORTU";
    SchematyImportu.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    // Runs on every post. Throwing for a blank name stops the post before the modifier and time
    // are stamped.
    SchematyImportu.BeforePost = [this](TQelClientDataSet& ds) {
        if (Trim(ds.FieldByName("NAZWA").AsString()).empty())
            throw Error("Brak nazwy schematu");
        ds.FieldByName("ZMIENIAL").SetAsInteger(userKey_);
        ds.FieldByName("ZMIENIANO").SetAsDateTime(Now());
    };
    query_.SetProvider(queryProvider_);
    query_.Name = "SchematyImportuZapytanie";
}

TdmImport::~TdmImport()
{
    // The hook captures this, so it goes first. The datasets are members and outlive this body, so
    // they are closed and detached before their providers are freed.
    SchematyImportu.BeforePost = nullptr;
    SchematyImportu.Close();
    SchematyImportu.SetProvider(nullptr);
    query_.Close();
    query_.SetProvider(nullptr);
    system_.FreeProvider(queryProvider_);
    system_.FreeProvider(provider_);
}

void TdmImport::SchematyImportuOtworz(const std::string& typ, const std::string& rodzaj)
{
    // SchematyImportuAppend passes these same members in by reference; assigning a string to
    // itself leaves it intact.
    typ_ = typ;
    rodzaj_ = rodzaj;
    std::string sql = "SELECT * FROM SCHEMATYIMPORTU WHERE TYPSCHEMATU = ?";
    std::vector<Variant> params{Variant(typ)};
    // Without a sub-kind the list holds the schemas of the kind whatever their RODZAJ.
    if (!rodzaj.empty()) {
        sql += " AND RODZAJ = ?";
        params.emplace_back(rodzaj);
    }
    sql += " ORDER BY NAZWA";
    SchematyImportu.Close();
    SchematyImportu.CommandText = sql;
    SchematyImportu.Params = params;
    SchematyImportu.Open();
}

void TdmImport::SchematyImportuAppend(const std::vector<std::string>& targets, const std::string& zrodlo)
{
    if (!SchematyImportu.Active())
        SchematyImportuOtworz(typ_, rodzaj_);
    // The key is fetched before Append, so a failure here leaves no half-made row in the dataset.
    const std::int64_t klucz = query_.QuickExecSQL("SELECT KLUCZ FROM DAJ_SCHEMATYIMPORTU", "KLUCZ")->AsInteger();
    if (klucz <= 0)
        throw Error("Nie można nadać klucza");
    SchematyImportu.Append();
    SchematyImportu.FieldByName("KLUCZ").SetAsInteger(klucz);
    SchematyImportu.FieldByName("TYPSCHEMATU").SetAsString(typ_);
    if (!rodzaj_.empty())
        SchematyImportu.FieldByName("RODZAJ").SetAsString(rodzaj_);
    // The file's name, cut to the column.
    SchematyImportu.FieldByName("ZRODLO").SetAsString(LeftChars(zrodlo, 60));
    SchematyImportu.FieldByName("UTWORZYL").SetAsInteger(userKey_);
    SchematyImportu.FieldByName("UTWORZONO").SetAsDateTime(Now());
    // Targets A and B give the lines "A=" and "B=" under POLACZENIA, ready for SetZrodlo to fill.
    TQelParamList schemat;
    schemat.WriteAsString(kOgolne, "FORMATDATY", "0");
    schemat.WriteAsString(kOgolne, "USUWANIEPOODCZYCIE", "N");
    ParamSection& links = schemat.GetSection(kPolaczenia);
    for (const std::string& t : targets)
        links.Add(t + "=");
    // The row stays in insert and has no name yet; SetNazwa has to come before
    // SchematyImportuZapisz.
    ZapiszSchemat(schemat);
}

void TdmImport::SchematyImportuZapisz()
{
    if (!Edycja())
        return;
    // Post stands outside the try on purpose: a refused name keeps the row in edit for correction,
    // while a failed database write drops the pending change.
    SchematyImportu.Post();
    try {
        system_.RunTransaction([&] { SchematyImportu.ApplyUpdates(0); });
    } catch (...) {
        SchematyImportu.CancelUpdates();
        throw;
    }
}

void TdmImport::SchematyImportuAnuluj()
{
    if (Edycja())
        SchematyImportu.Cancel();
}

void TdmImport::SchematyImportuUsun()
{
    if (!JestSchemat())
        return;
    // Delete removes the row from the dataset alone; if applying it fails, CancelUpdates takes the
    // deletion back.
    SchematyImportu.Delete();
    try {
        system_.RunTransaction([&] { SchematyImportu.ApplyUpdates(0); });
    } catch (...) {
        SchematyImportu.CancelUpdates();
        throw;
    }
}

void TdmImport::SchematyImportuAktualizuj(const std::vector<std::string>& targets)
{
    if (!JestSchemat())
        return;
    TQelParamList schemat = Schemat();
    const ParamSection* old = schemat.FindSection(kPolaczenia);
    // The new lines are built as a separate list before Clear, because old and links refer to the
    // same section of schemat.
    const std::vector<std::string> lines = AktualizujPolaczenia(targets, old ? old->Lines() : std::vector<std::string>{});
    ParamSection& links = schemat.GetSection(kPolaczenia);
    links.Clear();
    for (const std::string& l : lines)
        links.Add(l);
    ZapiszSchemat(schemat);
    // Stores at once, together with other edits pending in the row, and so throws when the schema
    // has no name.
    SchematyImportuZapisz();
}

bool TdmImport::JestSchemat()
{
    return SchematyImportu.Active() && !SchematyImportu.IsEmpty();
}

bool TdmImport::Edycja() const
{
    return SchematyImportu.State() == TDataSetState::dsEdit || SchematyImportu.State() == TDataSetState::dsInsert;
}

bool TdmImport::Pokaz(std::int64_t klucz)
{
    return SchematyImportu.Active() && SchematyImportu.Locate("KLUCZ", {Variant(klucz)});
}

std::int64_t TdmImport::Klucz()
{
    // Zero can stand for "no schema" because SchematyImportuAppend refuses keys that are not
    // positive.
    return JestSchemat() ? SchematyImportu.FieldByName("KLUCZ").AsInteger() : 0;
}

std::string TdmImport::SchematText()
{
    return JestSchemat() ? SchematyImportu.FieldByName("SCHEMAT").AsString()
                         : std::string();
}

// Returns a fresh copy parsed from the memo; changes to it are lost unless passed to
// ZapiszSchemat.
TQelParamList TdmImport::Schemat() { return TQelParamList(SchematText()); }

void TdmImport::Edytuj()
{
    if (!JestSchemat())
        throw Error("Brak schematu importu");
    // A row being inserted is left in that state, so the setters work on new and existing schemas
    // alike.
    if (!Edycja())
        SchematyImportu.Edit();
}

void TdmImport::ZapiszSchemat(const TQelParamList& schemat)
{
    Edytuj();
    SchematyImportu.FieldByName("SCHEMAT").SetAsString(schemat.GetParamText());
}

std::string TdmImport::Nazwa()
{
    return JestSchemat() ? Trim(SchematyImportu.FieldByName("NAZWA").AsString())
                         : std::string();
}

void TdmImport::SetNazwa(const std::string& nazwa)
{
    Edytuj();
    SchematyImportu.FieldByName("NAZWA").SetAsString(LeftChars(nazwa, 40));
}

std::string TdmImport::Opcja(const std::string& key) { return Schemat().ReadAsString(kOgolne, key); }

void TdmImport::SetOpcja(const std::string& key, const std::string& value)
{
    TQelParamList schemat = Schemat();
    schemat.WriteAsString(kOgolne, key, value);
    ZapiszSchemat(schemat);
}

std::vector<std::pair<std::string, std::string>> TdmImport::Polaczenia()
{
    std::vector<std::pair<std::string, std::string>> out;
    const TQelParamList schemat = Schemat();
    // Lines without a target name are skipped; the source is returned as written, and may be
    // empty.
    if (const ParamSection* links = schemat.FindSection(kPolaczenia))
        for (int i = 0; i < links->Count(); ++i)
            if (!Trim(links->Names(i)).empty())
                out.emplace_back(Trim(links->Names(i)), links->ValueFromIndex(i));
    return out;
}

void TdmImport::SetZrodlo(const std::string& target, const std::string& source)
{
    TQelParamList schemat = Schemat();
    ParamSection& links = schemat.GetSection(kPolaczenia);
    const int i = links.IndexOfName(target);
    const std::string line = target + "=" + Trim(source);
    // An existing link is replaced in place, which keeps the order of the targets.
    if (i >= 0)
        links.Put(i, line);
    else
        links.Add(line);
    ZapiszSchemat(schemat);
}

std::vector<std::string> NumeryTelefonow(const std::string& textIn, const std::string& kierunkowy)
{
    std::string text = textIn;
    // A blank is put in, not nothing, so the prefix also parts two numbers:
    // "601234567+48602345678" gives both.
    for (std::size_t at; (at = text.find("+48")) != std::string::npos;)
        text.replace(at, 3, " ");
    std::vector<std::string> out;
    std::string digits;
    // The leading zero goes before the lengths are tested. "0221234567" becomes "221234567";
    // "6123456" with area code "22" becomes "226123456". Numbers of another length and repeats are
    // dropped silently.
    auto store = [&] {
        std::string n = digits;
        digits.clear();
        if (!n.empty() && n[0] == '0')
            n.erase(0, 1);
        if (n.size() == 7 && kierunkowy.size() == 2)
            n = kierunkowy + n;
        if (n.size() == 9 && std::find(out.begin(), out.end(), n) == out.end())
            out.push_back(n);
    };
    for (const char c : text) {
        // In "601 234 567" the blanks come after 3 and 6 digits, so they don't end the number and
        // all nine digits are joined.
        if (c >= '0' && c <= '9')
            digits += c;
        else if ((c == ',' || c == ';' || c == '/' || c == ' ') && digits.size() > 6)
            store();
    }
    // The last number has no separator after it; with no digits left this call stores nothing.
    store();
    return out;
}

DokumentyImportu PlikiDokumentowPacjenta(const std::string& katalogGlowny, const std::string& adres,
                                         const std::string& numer, const std::string& katalogWspolny)
{
    namespace fs = std::filesystem;
    DokumentyImportu wynik;
    // This copy serves the comparison alone: "p/shared/documents" becomes "p\shared\documents\"
    // and then matches the default shared folder in upper case.
    std::string zapis = adres;
    std::replace(zapis.begin(), zapis.end(), '/', '\\');
    if (zapis.empty() || zapis.back() != '\\')
        zapis += '\\';
    const bool wspolny = UpperCase(zapis) == UpperCase(katalogWspolny);
    // The shared folder is the setting's folder, however the file writes it.
    std::string sciezka = wspolny ? katalogWspolny : adres;
    // Where backslash is not a path separator, the whole text would otherwise count as a single
    // file name.
    std::replace(sciezka.begin(), sciezka.end(), '\\', '/');
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(fs::path(katalogGlowny), ec);
    if (ec || katalogGlowny.empty()) {
        wynik.uwaga = "nie znaleziono katalogu - " + adres;
        return wynik;
    }
    const fs::path podany(sciezka);
    const fs::path katalog = fs::weakly_canonical(podany.is_absolute() ? podany : root / podany, ec);
    // Compares whole path components, not text. With root /imp, /imp/a gives "a" and passes, /imp
    // itself gives "." and passes, /imp2 gives "../imp2" and fails. Both paths must be resolved
    // first, or ".." inside them could mislead the test.
    const auto podRootem = [&root](const fs::path& p) {
        const fs::path wzgledna = p.lexically_relative(root);
        return !wzgledna.empty() && *wzgledna.begin() != "..";
    };
    if (ec || !podRootem(katalog)) {
        wynik.uwaga = "katalog poza katalogiem dokumentów importu - " + adres;
        return wynik;
    }
    if (!fs::is_directory(katalog, ec)) {
        wynik.uwaga = "nie znaleziono katalogu - " + adres;
        return wynik;
    }
    // An empty number would be found in every file name, so the shared folder is then not read at
    // all.
    if (!wspolny || !numer.empty()) {
        for (const fs::directory_entry& e : fs::directory_iterator(katalog, ec)) {
            const std::string nazwa = e.path().filename().string();
            // The length is tested first because size() - 4 would wrap round for a shorter name.
            if (nazwa.size() < 4 || UpperCase(nazwa.substr(nazwa.size() - 4)) != ".PDF")
                continue;
            if (wspolny && nazwa.find(numer) == std::string::npos)
                continue;
            std::error_code fe;
            // The folder passed the test, but a link inside it may lead elsewhere, so the file is
            // resolved and tested again. The resolved path is the one returned.
            const fs::path plik = fs::canonical(e.path(), fe);
            if (fe || !podRootem(plik) || !fs::is_regular_file(plik, fe))
                continue;
            const std::uintmax_t rozmiar = fs::file_size(plik, fe);
            if (fe || rozmiar > kNajwiekszyDokumentImportu)
                continue;
            // A file shorter than these five bytes fails the read and is skipped.
            char poczatek[5] = {};
            std::ifstream in(plik, std::ios::binary);
            if (!in.read(poczatek, sizeof poczatek) || std::string(poczatek, sizeof poczatek) != "%PDF-")
                continue;
            wynik.pliki.push_back(plik.string());
        }
    }
    // Directory iteration has no defined order; sorting makes the result repeatable.
    std::sort(wynik.pliki.begin(), wynik.pliki.end());
    if (wynik.pliki.empty())
        wynik.uwaga = "w katalogu - " + adres + " brak dokumentów pdf";
    return wynik;
}

void RekordRejestruImportu(TdmSystem& system, const std::string& opis, const std::function<void()>& anuluj,
                           const std::function<void()>& work)
{
    // A SilentAbort passes through unchanged, without calling anuluj. For other standard
    // exceptions anuluj runs once RunAllOrNothing has been left, and the message gains opis in
    // front.
    try {
        // A record is stored whole or not at all: a later part failing
        // (a package after its patient) undoes what was written before it.
        system.RunAllOrNothing(work);
    } catch (const SilentAbort&) {
        throw;
    } catch (const std::exception& e) {
        anuluj();
        throw Error(opis + " --> " + e.what());
    }
}

} // namespace qel
