/*
 * Keeps the table of pictures and the logo in memory and writes changes back to the database.
 * Opening loads all rows into a list with one current row; edits go to a separate buffer, and only
 * a save writes that buffer to the table and the list. The setters start the edit themselves,
 * while moving to another row or appending is refused until the edit is saved or cancelled. The
 * overloads taking a connection wrap the transaction ones in a transaction of their own.
 */
#include "dRysunki.h"
#include "QelContentKinds.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelText.h"

#include <algorithm>

namespace qel {

namespace {

// An empty string is stored as null; Otworz turns null back into an empty string, so a missing
// picture survives the round trip.
Variant Tekst(const std::string& s) { return s.empty() ? Variant() : Variant(s); }
Variant Dane(const std::string& s) { return s.empty() ? Variant() : Variant::FromBlob(s); }

// Commit is reached only when the work returns normally; an exception from it passes to the caller
// uncommitted.
template <class F> void WTransakcji(Connection& db, F&& work)
{
    Transaction tr(db);
    work(tr);
    tr.Commit();
}

} // namespace

// Judges by the leading bytes alone: "BM" gives "B", FF D8 FF gives "G". Anything else, including
// data too short for its signature, gives an empty string.
std::string RodzajZZawartosci(const std::string& dane)
{
    if (dane.size() >= 2 && dane[0] == 'B' && dane[1] == 'M')
        return "B";
    if (dane.size() >= 3 && static_cast<unsigned char>(dane[0]) == 0xFF && static_cast<unsigned char>(dane[1]) == 0xD8 &&
        static_cast<unsigned char>(dane[2]) == 0xFF)
        return "G";
    return {};
}

Grafika WczytajGrafike(const std::string& plik)
{
    // Unknown extensions read as "B" too: a bitmap is named ".bmp".
    const std::string zNazwy = ZawartoscPliku(plik);
    if (zNazwy != "G" && UpperFileExtension(plik) != ".BMP")
        throw Error(kTylkoBmpJpg);
    Grafika g;
    g.dane = ReadFileBytes(plik, kNajwiekszaGrafika);
    // The kind comes from the content, not the name: a bitmap in a file whose name reads as "G"
    // passes and is kept as "B".
    g.rodzaj = RodzajZZawartosci(g.dane);
    if (g.rodzaj.empty())
        throw Error(kTylkoBmpJpg);
    return g;
}

void TdmRysunki::Otworz(Transaction& tr)
{
    rysunki_.clear();
    Statement st(tr, "SELECT IDENT, NAZWA, TYPRYSUNKU, RYSUNEK FROM RYSUNKI ORDER BY IDENT, NAZWA");
    ResultSet rows = st.Open();
    while (rows.Next()) {
        Rysunek r;
        r.ident = rows.Value(0).AsString();
        r.nazwa = rows.Value(1).AsString();
        r.grafika.rodzaj = rows.IsNull(2) ? std::string() : Trim(rows.Value(2).AsString());
        r.grafika.dane = rows.IsNull(3) ? std::string() : rows.Value(3).AsString();
        rysunki_.push_back(std::move(r));
    }
    Statement logo(tr, "SELECT FIRST 1 TYPLOGO, LOGO FROM SYSTEMU_DANE");
    ResultSet l = logo.Open();
    // Cleared first, so that without a row in SYSTEMU_DANE no logo from an earlier opening
    // remains.
    logo_ = {};
    if (l.Next()) {
        logo_.rodzaj = l.IsNull(0) ? std::string() : Trim(l.Value(0).AsString());
        logo_.dane = l.IsNull(1) ? std::string() : l.Value(1).AsString();
    }
    edycja_ = nowy_ = false;
    biezacy_ = rysunki_.empty() ? -1 : 0;
}

void TdmRysunki::Otworz(Connection& db)
{
    Transaction tr(db, TransactionOptions{TransactionMode::ReadOnly});
    Otworz(tr);
    tr.Commit();
}

void TdmRysunki::Przejdz(int wiersz)
{
    if (edycja_)
        throw Error("Dane w trakcie edycji");
    if (wiersz >= 0 && wiersz < static_cast<int>(rysunki_.size()))
        biezacy_ = wiersz;
}

// During an edit this is the buffer, so unsaved values show. The pointer into the list must not be
// kept across a save, delete or reopening, which move or replace the rows.
const Rysunek* TdmRysunki::Wiersz() const
{
    if (edycja_)
        return &bufor_;
    return biezacy_ >= 0 ? &rysunki_[biezacy_] : nullptr;
}

void TdmRysunki::RysunkiAppend()
{
    if (edycja_)
        throw Error("Dane w trakcie edycji");
    bufor_ = {};
    // biezacy_ stays as it was, so cancelling the append returns to the row current before it.
    edycja_ = nowy_ = true;
}

void TdmRysunki::Edytuj()
{
    // A running edit is left alone; otherwise each setter would reload the buffer and lose what
    // the previous one set.
    if (edycja_ || biezacy_ < 0)
        return;
    bufor_ = rysunki_[biezacy_];
    edycja_ = true;
    nowy_ = false;
}

void TdmRysunki::UstawIdent(const std::string& ident)
{
    Edytuj();
    if (edycja_)
        bufor_.ident = ident;
}

void TdmRysunki::UstawNazwe(const std::string& nazwa)
{
    Edytuj();
    if (edycja_)
        bufor_.nazwa = nazwa;
}

void TdmRysunki::UstawRysunek(const Grafika& g)
{
    Edytuj();
    if (edycja_)
        bufor_.grafika = g;
}

void TdmRysunki::WyczyscRysunek() { UstawRysunek({}); }

// A failed check or statement throws before the list and flags change, so the edit stays open with
// its values.
void TdmRysunki::RysunkiZapisz(Transaction& tr)
{
    if (!edycja_)
        return;
    const std::string ident = Trim(bufor_.ident), nazwa = Trim(bufor_.nazwa);
    if (ident.empty() || nazwa.empty())
        throw Error(kBrakIdentyfikatoraLubNazwy);
    if (CharCount(ident) > 15)
        throw Error("Identyfikator jest dłuższy niż 15 znaków");
    if (CharCount(nazwa) > 40)
        throw Error("Nazwa jest dłuższa niż 40 znaków");
    const std::vector<Variant> dane{Variant(ident), Variant(nazwa), Dane(bufor_.grafika.dane),
                                    Tekst(bufor_.grafika.rodzaj)};
    if (nowy_) {
        ExecuteSql(tr, "INSERT INTO RYSUNKI (IDENT, NAZWA, RYSUNEK, TYPRYSUNKU) VALUES (?, ?, ?, ?)", dane);
    } else {
        // The WHERE needs the identifier and name as loaded, since the buffer may hold new ones.
        // They come from the list row, which is therefore overwritten only after the update.
        std::vector<Variant> p = dane;
        p.emplace_back(rysunki_[biezacy_].ident);
        p.emplace_back(rysunki_[biezacy_].nazwa);
        ExecuteSql(tr, "UPDATE RYSUNKI SET IDENT = ?, NAZWA = ?, RYSUNEK = ?, TYPRYSUNKU = ? "
                       "WHERE IDENT = ? AND NAZWA = ?", p);
    }
    Rysunek zapisany = bufor_;
    zapisany.ident = ident;
    zapisany.nazwa = nazwa;
    if (nowy_)
        rysunki_.push_back(zapisany);
    else
        rysunki_[biezacy_] = zapisany;
    // The list stays in identifier order, the saved row current.
    std::stable_sort(rysunki_.begin(), rysunki_.end(), [](const Rysunek& a, const Rysunek& b) {
        return a.ident != b.ident ? a.ident < b.ident : a.nazwa < b.nazwa;
    });
    // Sorting may have moved the row, so its position is looked up again by identifier and name.
    for (std::size_t i = 0; i < rysunki_.size(); ++i)
        if (rysunki_[i].ident == ident && rysunki_[i].nazwa == nazwa)
            biezacy_ = static_cast<int>(i);
    edycja_ = nowy_ = false;
}

void TdmRysunki::RysunkiZapisz(Connection& db)
{
    WTransakcji(db, [this](Transaction& tr) { RysunkiZapisz(tr); });
}

void TdmRysunki::RysunkiAnuluj() { edycja_ = nowy_ = false; }

void TdmRysunki::RysunkiUsun(Transaction& tr)
{
    if (edycja_ || biezacy_ < 0)
        return;
    ExecuteSql(tr, "DELETE FROM RYSUNKI WHERE IDENT = ? AND NAZWA = ?",
               {Variant(rysunki_[biezacy_].ident), Variant(rysunki_[biezacy_].nazwa)});
    rysunki_.erase(rysunki_.begin() + biezacy_);
    // The following row becomes current. Deleting index 2 of three rows leaves size 2 and moves to
    // 1; deleting the only row gives -1, meaning none.
    if (biezacy_ >= static_cast<int>(rysunki_.size()))
        biezacy_ = static_cast<int>(rysunki_.size()) - 1;
}

void TdmRysunki::RysunkiUsun(Connection& db)
{
    WTransakcji(db, [this](Transaction& tr) { RysunkiUsun(tr); });
}

void TdmRysunki::ZapiszLogo(Transaction& tr, const Grafika& g)
{
    // Without a WHERE this changes all rows of the table, and an empty graphic clears the logo to
    // null.
    ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET TYPLOGO = ?, LOGO = ?", {Tekst(g.rodzaj), Dane(g.dane)});
    logo_ = g;
}

void TdmRysunki::ZapiszLogo(Connection& db, const Grafika& g)
{
    WTransakcji(db, [this, &g](Transaction& tr) { ZapiszLogo(tr, g); });
}

} // namespace qel
