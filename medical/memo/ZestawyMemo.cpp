/*
 * Loads the pages and concepts of a memo editor from the database, chosen either by a key passed
 * in or by the set names held in the editor. Both queries return the same columns, one row per
 * concept on a form, and one loop feeds them into the editor's page set. Links between concepts
 * and their sum targets are made after the loop, since a target may arrive later than the concepts
 * summed into it. Pages already in the set are not cleared here.
 */
#include "ZestawyMemo.h"

#include "QelClientDataSet.h"
#include "QelCodePages.h"
#include "QelParamList.h"
#include "QelText.h"

namespace qel {

namespace {

// A set name is at most this long (ZESTAWY.ZESTAW); a longer text names no
// set, and the server would refuse it as a value.
constexpr std::size_t kDlugoscNazwyZestawu = 10;

// Shared by both queries, which must therefore use the aliases P and F. The form's columns are
// renamed because KLUCZ, IDENT and NAZWA exist in both tables. The trailing space separates the
// list from the FROM appended to it.
const char* const kKolumny =
    "P.KLUCZ, P.IDENT, P.NAZWA, P.GRUPA, P.TYPWARTOSCI, P.FORMAT, P.DOMYSLNE, P.JM, P.ZAKRES, P.NORMY, "
    "P.SUMOWAC_DO, P.PUNKTY, F.KLUCZ AS FORMATKA, F.IDENT AS FIDENT, F.NAZWA AS FNAZWA, F.OPIS AS FOPIS ";

std::string Tekst(TQelClientDataSet& q, const char* pole)
{
    DataSetField& f = q.FieldByName(pole);
    return f.IsNull() ? std::string() : f.AsString();
}

std::string Przeklad(TQelClientDataSet& q, const char* pole) { return TranslateDOS852(Tekst(q, pole), false); }

int Liczba(TQelClientDataSet& q, const char* pole)
{
    DataSetField& f = q.FieldByName(pole);
    return f.IsNull() ? 0 : static_cast<int>(f.AsInteger());
}

} // namespace

std::vector<std::string> NazwyZestawow(const std::string& zestaw)
{
    std::vector<std::string> nazwy;
    std::size_t start = 0;
    // The bound includes the end so that a last name without a semicolon is taken; empty parts are
    // dropped below, so "A;;B;" gives A and B.
    while (start <= zestaw.size()) {
        std::size_t p = zestaw.find(';', start);
        if (p == std::string::npos)
            p = zestaw.size();
        std::string n = Trim(zestaw.substr(start, p - start));
        std::size_t znaki = 0;
        // Counts UTF-8 characters by skipping continuation bytes: six Polish letters of two bytes
        // each count as 6, not 12, and stay within the limit.
        for (unsigned char c : n)
            znaki += (c & 0xC0) != 0x80;
        if (!n.empty() && znaki <= kDlugoscNazwyZestawu)
            nazwy.push_back(std::move(n));
        start = p + 1;
    }
    return nazwy;
}

void OdczytZestawuMemo(TQelMemoEditObject& aMemoEdit, long long aZaklad, TQelClientDataSet& query,
                       const TQelParamList* parametry)
{
    std::string sql;
    std::vector<Variant> params;
    if (aZaklad != 0) {
        // Rows come by concept, not made distinct: a concept of two
        // procedures arrives twice and the page set keeps it once.
        sql = std::string("SELECT ") + kKolumny +
              "FROM PROCEDURYZAKLADU PZ "
              "JOIN PROCEDURY PR ON PR.KLUCZ = PZ.PROCEDURA "
              "JOIN ZESTAWY Z ON Z.ZESTAW = PR.ZESTAW "
              "JOIN FORMATKI F ON F.KLUCZ = Z.FORMATKA "
              "JOIN POLA PL ON PL.FORMATKA = F.KLUCZ "
              "JOIN POJECIA P ON P.KLUCZ = PL.POJECIE "
              "WHERE PZ.ZAKLAD = ? ORDER BY P.IDENT";
        params = {Variant(static_cast<std::int64_t>(aZaklad))};
    } else {
        const std::vector<std::string> nazwy = NazwyZestawow(aMemoEdit.Zestaw());
        // With no usable name the IN list would be empty, which is not valid SQL; the page set
        // stays as it was.
        if (nazwy.empty())
            return;
        std::string lista;
        for (const std::string& n : nazwy) {
            // Two names give "?, ?" with two parameters in the same order, so the names themselves
            // never enter the SQL text.
            lista += lista.empty() ? "?" : ", ?";
            params.push_back(Variant(TranslateDOS852(n, true)));
        }
        // Distinct pairs first: the memo columns cannot be compared.
        sql = std::string("SELECT ") + kKolumny +
              "FROM (SELECT DISTINCT PL.FORMATKA, PL.POJECIE FROM POLA PL "
              "JOIN ZESTAWY Z ON Z.FORMATKA = PL.FORMATKA WHERE Z.ZESTAW IN (" +
              lista +
              ")) D "
              "JOIN POJECIA P ON P.KLUCZ = D.POJECIE "
              "JOIN FORMATKI F ON F.KLUCZ = D.FORMATKA "
              "ORDER BY F.IDENT, P.IDENT";
    }
    TZestawStron& zs = aMemoEdit.ZestawStron();
    // Sum targets in the order first met, each with the concepts summed into it.
    std::vector<std::pair<std::string, std::vector<TOpisPojecia*>>> grupy;
    query.QuickExecSQL(sql, {}, params);
    try {
        for (query.First(); !query.Eof(); query.Next()) {
            // The page must be made current before PobierzPole, because the concept is then
            // reached through BiezacaStrona.
            if (zs.PobierzStrone(Liczba(query, "FORMATKA"), Przeklad(query, "FIDENT"), Przeklad(query, "FNAZWA")))
                zs.BiezacaStrona->opis = Przeklad(query, "FOPIS");
            if (!zs.PobierzPole(Liczba(query, "KLUCZ"), Przeklad(query, "IDENT"), Przeklad(query, "NAZWA")))
                continue;
            TOpisPojecia& p = *zs.BiezacaStrona->BiezacePole;
            p.grupa = Tekst(query, "GRUPA");
            p.TypWartosci = Tekst(query, "TYPWARTOSCI");
            p.Format = Tekst(query, "FORMAT");
            p.Domyslne = Tekst(query, "DOMYSLNE");
            p.JM = Tekst(query, "JM");
            p.OpisJM = parametry && !p.JM.empty() ? parametry->ReadAsString("JednostkiMiary", p.JM) : std::string();
            p.zakres = LinieTekstu(Przeklad(query, "ZAKRES"));
            p.normy = LinieTekstu(Tekst(query, "NORMY"));
            p.SumowacDo = Trim(Tekst(query, "SUMOWAC_DO"));
            p.Punkty = LinieTekstu(Tekst(query, "PUNKTY"));
            if (p.SumowacDo.empty())
                continue;
            // Targets are matched through UpperName, and the group keeps the spelling met first.
            auto it = grupy.begin();
            while (it != grupy.end() && UpperName(it->first) != UpperName(p.SumowacDo))
                ++it;
            if (it == grupy.end())
                it = grupy.insert(grupy.end(), {p.SumowacDo, {}});
            // The pointer stays valid while more concepts load, because the page set owns each one
            // through a unique_ptr.
            it->second.push_back(&p);
        }
    } catch (...) {
        // Rows loaded before the error stay in the page set, without their sum links.
        query.Close();
        throw;
    }
    query.Close();
    for (auto& [cel, pojecia] : grupy) {
        // Looked up by identifier. A target that is not in the page set gives null, and its
        // concepts are then summed into nothing.
        TOpisPojecia* suma = zs.WyszukajOpisPojecia(cel, true);
        if (suma)
            suma->WynikSumowania = true;
        for (TOpisPojecia* p : pojecia)
            p->SumaDoPojecia = suma;
    }
}

} // namespace qel
