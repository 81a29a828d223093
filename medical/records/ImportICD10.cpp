/*
 * Replaces the ICD_10 table from an XML tree read as a stream, inside one transaction.
 * ImportujICD10 keeps the open nodes on a stack whose height gives a node's level, and hands each
 * node to Wczytywanie::Zapisz when its children begin or, failing that, when it ends. Zapisz
 * relies on this parent-first order, because it remembers the codes last seen on the upper levels
 * and copies them into the rows below. Each row passes SprawdzWierszICD10 before its INSERT, and
 * one refused row ends the whole import with an exception.
 */
#include "ImportICD10.h"
#include "QelErrors.h"
#include "QelFirebirdConnection.h"
#include "QelFirebirdStatement.h"
#include "QelText.h"
#include "QelXmlStream.h"

#include <memory>
#include <vector>

namespace qel {

namespace {

constexpr const char* kPytanie = "Czy zastąpić cały słownik ICD-10 zawartością pliku ?";
constexpr std::size_t kEtykieta = 250;

// The characters (code points) of a UTF-8 text.
std::vector<std::string> Znaki(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t j = i + 1;
        // Bytes of the form 10xxxxxx continue a character, so "†", three bytes in UTF-8, comes out
        // as one entry.
        while (j < text.size() && (static_cast<unsigned char>(text[j]) & 0xC0) == 0x80)
            ++j;
        out.push_back(text.substr(i, j - i));
        i = j;
    }
    return out;
}

std::size_t Dlugosc(const std::string& text) { return Znaki(text).size(); }

std::string Znacznik(const std::string& z) { return z == "†" ? "+" : z; }

std::string Nawiasy(std::string s)
{
    for (char& c : s) {
        if (c == '[')
            c = '(';
        else if (c == ']')
            c = ')';
    }
    return s;
}

// An open element on the stack of ImportujICD10. Glebokosc starts at 1, and Zapisany stops a node
// with children from being written a second time at its end tag.
struct Wezel {
    int Glebokosc = 0;
    int Linia = 0;
    std::string Kod, Nazwa;
    bool Zapisany = false;
};

class Wczytywanie {
public:
    Wczytywanie(Transaction& t, const ImportICD10Opcje& o, WynikImportuICD10& w) : t_(t), opcje_(o), wynik_(w) {}

    // The row of a node, written once its name is known.
    void Zapisz(Wezel& n)
    {
        if (n.Zapisany)
            return;
        n.Zapisany = true;
        const std::string kod = Trim(n.Kod);
        const std::string nazwa = Nawiasy(n.Nazwa);
        // Levels 1 to 3 reset the remembered subgroups beneath them, so a group does not inherit
        // the subgroup of the branch before it. At levels 2 to 4 a node without a code still
        // updates this state but writes no row.
        switch (n.Glebokosc) {
        case 1:
            rozdzial_ = kod, grupa_.clear(), podgrupa3_.clear(), podgrupa4_.clear(), kod5_.clear();
            Wiersz(n, {kod, "", "", "", "", "", nazwa});
            break;
        case 2:
            grupa_ = kod, podgrupa3_.clear(), podgrupa4_.clear();
            if (!kod.empty())
                Wiersz(n, {rozdzial_, kod, "", "", "", "", nazwa});
            break;
        case 3:
            podgrupa3_ = kod, podgrupa4_.clear();
            if (!kod.empty())
                Wiersz(n, {rozdzial_, grupa_, kod, "", "", "", nazwa});
            break;
        case 4:
            podgrupa4_ = kod;
            if (!kod.empty())
                Wiersz(n, {rozdzial_, grupa_, kod, "", "", "", nazwa});
            break;
        case 5: {
            const auto z = Znaki(kod);
            // A code under three characters gives no row, and the cleared kod5_ then makes level 6
            // skip the ".x" codes below it too. "A17†" gives KOD "A17" and ODNOSNIK "+".
            kod5_.clear();
            if (z.size() < 3)
                break;
            kod5_ = z[0] + z[1] + z[2];
            Kodowy(n, {rozdzial_, grupa_, Podgrupa(), kod5_, "", z.size() > 3 ? Znacznik(z[3]) : "", nazwa});
            break;
        }
        case 6: {
            std::string k, k4;
            // Two spellings are taken: ".0" borrows the three characters from the level 5 parent,
            // while "A17.0" brings its own. Anything else, such as "A170", gives no row.
            if (!kod.empty() && kod[0] == '.') {
                k = kod5_;
                k4 = kod.substr(1);
            } else if (Dlugosc(kod) >= 5 && kod.find('.') != std::string::npos) {
                k = kod.substr(0, kod.find('.'));
                k4 = kod.substr(kod.find('.') + 1);
            } else {
                break;
            }
            k4 = k4.substr(0, k4.find('.'));
            if (Dlugosc(k) != 3)
                break;
            std::string znacznik;
            const auto z4 = Znaki(k4);
            // A second character that is not a digit is the marker: "0†" splits into KOD4 "0" and
            // ODNOSNIK "+", while "01" stays whole as a two-digit extension.
            if (z4.size() == 2 && !(z4[1].size() == 1 && z4[1][0] >= '0' && z4[1][0] <= '9')) {
                znacznik = Znacznik(z4[1]);
                k4 = z4[0];
            }
            Kodowy(n, {rozdzial_, grupa_, Podgrupa(), k, k4, znacznik, nazwa});
            break;
        }
        default:
            break;
        }
    }

private:
    std::string Podgrupa() const { return podgrupa4_.empty() ? podgrupa3_ : podgrupa4_; }

    void Kodowy(const Wezel& n, WierszTabeliICD10 w)
    {
        Wiersz(n, std::move(w));
        ++wynik_.Odczytano;
        // The callback runs after the row is inserted; SilentAbort travels up to ImportujICD10,
        // which rolls everything back.
        if (wynik_.Odczytano % 100 == 0 && opcje_.Postep && !opcje_.Postep(wynik_.Odczytano))
            throw SilentAbort();
    }

    void Wiersz(const Wezel& n, WierszTabeliICD10 w)
    {
        try {
            SprawdzWierszICD10(w);
            if (Dlugosc(w.Grupa) > 7 || Dlugosc(w.Podgrupa) > 7 || Dlugosc(w.Kod4) > 2 || Dlugosc(w.Odnosnik) > 1)
                throw Error("Nieprawidłowy kod");
        } catch (const Error& e) {
            throw Error(std::string(e.what()) + " (wiersz " + std::to_string(n.Linia) + ", kod \"" + n.Kod + "\")");
        }
        // An overlong name is cut at 250 characters instead of being refused; counting characters
        // keeps multi-byte letters whole.
        if (Dlugosc(w.Etykieta) > kEtykieta) {
            const auto z = Znaki(w.Etykieta);
            w.Etykieta.clear();
            for (std::size_t i = 0; i < kEtykieta; ++i)
                w.Etykieta += z[i];
        }
        if (!insert_)
            insert_ = std::make_unique<Statement>(
                t_, "INSERT INTO ICD_10 (ROZDZIAL, GRUPA, PODGRUPA, KOD, KOD4, ODNOSNIK, ETYKIETA) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?)",
                false);
        insert_->SetParams({Variant(w.Rozdzial), Variant(w.Grupa), Variant(w.Podgrupa), Variant(w.Kod),
                            Variant(w.Kod4), w.Odnosnik.empty() ? Variant() : Variant(w.Odnosnik),
                            Variant(w.Etykieta)});
        insert_->Execute();
        ++wynik_.Zapisano;
    }

    Transaction& t_;
    const ImportICD10Opcje& opcje_;
    WynikImportuICD10& wynik_;
    std::unique_ptr<Statement> insert_;
    std::string rozdzial_, grupa_, podgrupa3_, podgrupa4_, kod5_;
};

} // namespace

// All checks throw before the first assignment, so a refused row is left unchanged. An empty KOD
// passes, as chapters and groups have none; a length of 1 or 2 does not.
void SprawdzWierszICD10(WierszTabeliICD10& w)
{
    if (Dlugosc(Trim(w.Rozdzial)) < 7)
        throw Error("Brak lub nieprawidłowy rozdział");
    const std::size_t kod = Dlugosc(Trim(w.Kod));
    if (kod == 1 || kod == 2)
        throw Error("Nieprawidłowy kod");
    if (Trim(w.Etykieta).empty())
        throw Error("Brak nazwy");
    if (Dlugosc(Trim(w.Grupa)) <= 1)
        w.Grupa = " ";
    if (Dlugosc(Trim(w.Podgrupa)) <= 1)
        w.Podgrupa = " ";
    if (w.Kod.empty())
        w.Kod = " ";
    if (Trim(w.Kod4).empty())
        w.Kod4 = " ";
}

WynikImportuICD10 ImportujICD10(Connection& db, const std::string& plik, const ImportICD10Opcje& opcje)
{
    WynikImportuICD10 wynik;
    if (opcje.Pytanie && !opcje.Pytanie(kPytanie))
        return wynik;
    XmlStream xml(plik);
    Transaction t(db);
    ExecuteSql(t, "DELETE FROM icd_10");
    Wczytywanie w(t, opcje, wynik);
    std::vector<Wezel> stos;   // the open nodes
    int nodes = 0;             // open "nodes" elements
    bool korzen = false;
    try {
        while (xml.Next()) {
            const std::string& name = xml.Name();
            if (!korzen) {
                if (name != "hcd")
                    throw Error("Plik nie jest słownikiem ICD-10 (brak elementu hcd)");
                korzen = true;
                continue;
            }
            if (xml.IsStart()) {
                if (name == "nodes") {
                    // A parent is written here, with the name read so far, because its code must
                    // be remembered before the rows of its children are built.
                    if (!stos.empty())
                        w.Zapisz(stos.back());
                    if (!xml.IsEmptyElement())
                        ++nodes;
                } else if (name == "node" && nodes > 0) {
                    Wezel n;
                    n.Glebokosc = static_cast<int>(stos.size()) + 1;
                    n.Linia = xml.Line();
                    n.Kod = xml.Attribute("code");
                    stos.push_back(n);
                    if (xml.IsEmptyElement()) {
                        w.Zapisz(stos.back());
                        stos.pop_back();
                    }
                } else if (name == "name" && !stos.empty() && xml.Depth() == 2 * static_cast<int>(stos.size()) + 1) {
                    // Only a name directly inside the innermost node counts: with the root at
                    // depth 0, the first node is at depth 2 and its name at 3 = 2 * 1 + 1.
                    stos.back().Nazwa = xml.Text();
                }
            } else if (name == "node" && !stos.empty()) {
                w.Zapisz(stos.back());
                stos.pop_back();
            } else if (name == "nodes" && nodes > 0) {
                --nodes;
            }
        }
    } catch (const SilentAbort&) {
        // The counters keep the values reached before the break although the rows are gone;
        // Wykonano, still false, tells the caller.
        t.Rollback();
        return wynik;
    }
    t.Commit();
    wynik.Wykonano = true;
    return wynik;
}

} // namespace qel
