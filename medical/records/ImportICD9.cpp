/*
 * Updates the PROCEDURY table from an XML list of procedures that carries an edition number.
 * ImportujICD9 gets that number from WersjaWykazuICD9, compares it with the highest edition in the
 * table, then streams the file a second time, collecting one entry in p and passing it to
 * Zapis::Pisz when the entry closes. Unless TylkoNowe is set, TECHNICZNE serves as a mark for the
 * run: cleared at the start, set on each row written, and read at the end to find rows the run did
 * not write. The database work shares one transaction.
 */
#include "ImportICD9.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFirebirdConnection.h"
#include "QelFirebirdStatement.h"
#include "QelText.h"
#include "QelXmlStream.h"

#include <cctype>
#include <cstdint>

namespace qel {

namespace {

constexpr const char* kPytanieImportu = "Czy importować plik z wykazem procedur";
constexpr const char* kWersjaWieksza = "Aktualna wersja w bazie większa od wersji z pliku";
constexpr std::size_t kNazwa = 250, kKod = 15;

bool ReadInt(const std::string& text, int& out)
{
    const std::string t = Trim(text);
    // Nine digits at most keep std::stoi inside the range of a 32-bit int; a sign is refused as
    // well.
    if (t.empty() || t.size() > 9)
        return false;
    for (char c : t)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    out = std::stoi(t);
    return true;
}

std::string LikePrefix(const std::string& code)
{
    // Wildcards in the code are escaped to match literally: "A_1" becomes "A\_1%".
    std::string out;
    for (char c : code) {
        if (c == '%' || c == '_' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "%";
}

struct Pozycja {
    int Linia = 0;
    std::string Kod, Nazwa, Status;
    // MaOd and MaDo say whether the file gave a date at all, so that a missing one leaves the
    // stored date alone.
    bool MaOd = false, MaDo = false;
    TDateTime Od = 0, Do = 0;
};

Variant Text(const std::string& s) { return s.empty() ? Variant() : Variant(s); }

class Zapis {
public:
    Zapis(Transaction& t, int wersja, bool tylkoNowe, WynikImportuICD9& wynik)
        : t_(t), wersja_(wersja), tylkoNowe_(tylkoNowe), wynik_(wynik)
    {
    }

    // Writes the entry into every candidate row, or into a new one.
    void Pisz(const Pozycja& p)
    {
        std::vector<std::int64_t> kandydaci;
        // A code starting with a digit must match exactly. Other codes match MKPM by prefix, so
        // "A12" also reaches a row with "A12.3" and one entry may update several rows. The caller
        // has already dropped empty codes.
        const bool cyfra = std::isdigit(static_cast<unsigned char>(p.Kod[0])) != 0;
        if (cyfra)
            Kandydaci("SELECT KLUCZ FROM PROCEDURY WHERE MKPM = ? OR MKPM_NFZ = ?", {Variant(p.Kod), Variant(p.Kod)},
                      kandydaci);
        else
            Kandydaci("SELECT KLUCZ FROM PROCEDURY WHERE MKPM LIKE ? ESCAPE '\\' OR MKPM_NFZ = ?",
                      {Variant(LikePrefix(p.Kod)), Variant(p.Kod)}, kandydaci);
        if (tylkoNowe_ && !kandydaci.empty())
            return;
        if (kandydaci.empty()) {
            // The new row is inserted with just its key and code; Ustaw fills in the rest, without
            // copying a previous name or code.
            const std::int64_t klucz = QueryValue(t_, "SELECT NEXT VALUE FOR GEN_PROCEDURY FROM RDB$DATABASE").AsInteger();
            ExecuteSql(t_, "INSERT INTO PROCEDURY (KLUCZ, MKPM) VALUES (?, ?)", {Variant(klucz), Variant(p.Kod)});
            Ustaw(klucz, p, false);
        } else {
            for (std::int64_t k : kandydaci)
                Ustaw(k, p, true);
        }
    }

private:
    void Kandydaci(const std::string& sql, const std::vector<Variant>& params, std::vector<std::int64_t>& out)
    {
        Statement st(t_, sql, false);
        st.SetParams(params);
        auto rs = st.Open();
        while (rs.Next())
            out.push_back(rs.Value(0u).AsInteger());
    }

    void Ustaw(std::int64_t klucz, const Pozycja& p, bool istniejacy)
    {
        // Only fixed fragments go into the text; every value is a parameter.
        std::string sql = "UPDATE PROCEDURY SET ";
        if (istniejacy)
            sql += "STARA_NAZWA = NAZWA, STARA_MKPM = MKPM, ";
        // The name is replaced only where TYP is not 'L' and MKPM_NFZ is empty. Each date comes as
        // a flag and a value: with flag 0 the column is assigned to itself. The values passed
        // below must follow the order of the placeholders.
        sql += "NAZWA = CASE WHEN COALESCE(TYP, '') <> 'L' AND COALESCE(MKPM_NFZ, '') = '' THEN CAST(? AS VARCHAR(250)) "
               "ELSE NAZWA END, WERSJA = ?, AKTYWNA = ?, NFZ = 'T', "
               "DATA_OD = IIF(CAST(? AS INTEGER) = 1, CAST(? AS TIMESTAMP), DATA_OD), "
               "DATA_DO = IIF(CAST(? AS INTEGER) = 1, CAST(? AS TIMESTAMP), DATA_DO)";
        if (!tylkoNowe_)
            sql += ", TECHNICZNE = 'T'";
        sql += " WHERE KLUCZ = ?";
        ExecuteSql(t_, sql,
                   {Variant(p.Nazwa), Variant(wersja_), Text(p.Status == "A" ? "T" : p.Status == "N" ? "N" : ""),
                    Variant(p.MaOd ? 1 : 0), Variant::FromDateTime(p.Od), Variant(p.MaDo ? 1 : 0),
                    Variant::FromDateTime(p.Do), Variant(klucz)});
        ++wynik_.Zapisano;
    }

    Transaction& t_;
    int wersja_;
    bool tylkoNowe_;
    WynikImportuICD9& wynik_;
};

std::string Miejsce(const Pozycja& p)
{
    return "wiersz " + std::to_string(p.Linia) + ", kod \"" + p.Kod + "\"";
}

TDateTime Data(const std::string& text, const Pozycja& p, WynikImportuICD9& wynik)
{
    const TDateTime d = TextToDateYMD(Trim(text), true);
    if (d == 0)
        wynik.Uwagi.push_back(Miejsce(p) + " : nieczytelna data \"" + text + "\"");
    return d;
}

} // namespace

int WersjaWykazuICD9(const std::string& plik)
{
    XmlStream xml(plik);
    if (!xml.Next() || xml.Name() != "komunikat")
        throw Error("Plik nie jest wykazem procedur (brak elementu komunikat)");
    int wersja = 0;
    if (!ReadInt(xml.Attribute("edycja"), wersja))
        throw Error("Brak lub nieprawidłowy numer edycji wykazu procedur");
    return wersja;
}

WynikImportuICD9 ImportujICD9(Connection& db, const std::string& plik, const ImportICD9Opcje& opcje)
{
    WynikImportuICD9 wynik;
    auto zapytaj = [&](const std::string& q) { return !opcje.Pytanie || opcje.Pytanie(q); };
    if (!zapytaj(kPytanieImportu))
        return wynik;
    // Read before the transaction opens, so a wrong file fails before this import touches any
    // table.
    const int wersja = WersjaWykazuICD9(plik);
    wynik.Wersja = wersja;

    Transaction t(db);
    // Must run before the reset below, which clears the NFZ = 'T' it filters on. With no such row
    // the edition counts as 0, so a file edition from 1 up is newer.
    const Variant v = QueryValue(t, "SELECT MAX(wersja) FROM Procedury WHERE wersja IS NOT NULL AND NFZ = 'T' AND "
                                    "(Aktywna IS NULL OR Aktywna = 'T') ");
    const std::int64_t wersjaBazy = v.IsNull() ? 0 : v.AsInteger();
    if (wersja < wersjaBazy)
        throw Error(kWersjaWieksza);
    const std::string nl = kMessageLineBreak;   // the system's line separator
    if (wersja == wersjaBazy && !zapytaj("UWAGA" + nl + nl + "Wersja " + std::to_string(wersja) +
                                         " jest już w bazie danych." + nl + "Czy ponownie odczytać wykaz procedur ?")) {
        t.Rollback();
        return wynik;
    }
    // Clears the marks of earlier runs; a 'T' left in TECHNICZNE would hide a row from the closing
    // UPDATE.
    if (!opcje.TylkoNowe)
        ExecuteSql(t, "UPDATE Procedury SET techniczne = NULL, NFZ = NULL");
    if (wersja > wersjaBazy)
        ExecuteSql(t, "UPDATE Procedury SET STARA_NAZWA = NAZWA WHERE COALESCE(MKPM, '') <> ''");

    Zapis zapis(t, wersja, opcje.TylkoNowe, wynik);
    XmlStream xml(plik);
    Pozycja p;
    bool wPozycji = false;
    // Closes the entry in p, from the end tag or at once for an empty element. Odczytano also
    // counts the entries that are skipped.
    auto zakoncz = [&] {
        wPozycji = false;
        ++wynik.Odczytano;
        p.Kod = Trim(p.Kod);
        const bool cyfra = !p.Kod.empty() && std::isdigit(static_cast<unsigned char>(p.Kod[0]));
        if (p.Kod.empty()) {
            wynik.Uwagi.push_back(Miejsce(p) + " : pozycja bez kodu pominięta");
        } else if (p.Kod.size() > kKod) {
            wynik.Uwagi.push_back(Miejsce(p) + " : kod zbyt długi, pozycja pominięta");
        } else if (cyfra || p.Kod.size() == 3) {
            // Codes that do not start with a digit get here only with three bytes; others, say
            // "A12.3", are passed over without a note. An unknown status is noted but the entry is
            // still written.
            if (p.Status != "A" && p.Status != "N")
                wynik.Uwagi.push_back(Miejsce(p) + " : nieznany status \"" + p.Status + "\"");
            if (Utf8Left(p.Nazwa, kNazwa).size() < p.Nazwa.size()) {
                p.Nazwa = Utf8Left(p.Nazwa, kNazwa);
                wynik.Uwagi.push_back(Miejsce(p) + " : nazwa skrócona do 250 znaków");
            }
            const int przed = wynik.Zapisano;
            zapis.Pisz(p);
            // One entry can write several rows, so a test for multiples of 50 could be jumped
            // over: going from 48 to 53 changes the quotient from 0 to 1 and reports.
            if (opcje.Postep && wynik.Zapisano / 50 != przed / 50 && !opcje.Postep(wynik.Odczytano, wynik.Zapisano))
                throw SilentAbort();
        }
        if (opcje.Postep && wynik.Odczytano % 50 == 0 && !opcje.Postep(wynik.Odczytano, wynik.Zapisano))
            throw SilentAbort();
    };
    try {
        while (xml.Next()) {
            if (xml.IsStart() && xml.Name() == "pozycja_slownika" && xml.Depth() == 1) {
                p = Pozycja{};
                p.Linia = xml.Line();
                p.Kod = xml.Attribute("kod");
                p.Nazwa = xml.Attribute("nazwa");
                p.Status = xml.Attribute("status");
                wPozycji = true;
                if (xml.IsEmptyElement())
                    zakoncz();
            } else if (wPozycji && xml.IsStart() && xml.Name() == "daty_proc") {
                if (xml.HasAttribute("data_od")) {
                    p.MaOd = true;
                    p.Od = Data(xml.Attribute("data_od"), p, wynik);
                }
                if (xml.HasAttribute("data_do")) {
                    p.MaDo = true;
                    p.Do = Data(xml.Attribute("data_do"), p, wynik);
                }
            } else if (wPozycji && !xml.IsStart() && xml.Name() == "pozycja_slownika") {
                zakoncz();
            }
        }
    } catch (const SilentAbort&) {
        t.Rollback();
        wynik.Uwagi.push_back("Import przerwany, nic nie zapisano");
        return wynik;
    }
    // Finds rows that carry this edition from an earlier run but were not marked in this one, as
    // when the same edition is read again with fewer entries. It has to follow the loop, which
    // sets the marks.
    if (!opcje.TylkoNowe)
        ExecuteSql(t, "UPDATE Procedury SET AKTYWNA = 'N', NFZ = 'N' WHERE WERSJA = ? AND TECHNICZNE IS NULL AND "
                      "COALESCE(MKPM, '') <> '' AND COALESCE(TYP, '') <> 'L'",
                   {Variant(wersja)});
    t.Commit();
    wynik.Wykonano = true;
    return wynik;
}

} // namespace qel
