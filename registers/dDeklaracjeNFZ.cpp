/*
 * Builds, calculates, checks and saves patient declarations kept as numbered rows with versions,
 * where a new version ends the one before it. Search conditions arrive as named values and become
 * SQL text plus a parameter list in the same order, and the opening methods put a checked column
 * order behind them. Calculated fields are filled by handlers shared between each dataset and its
 * provider, through queries separate from the one used by operations. Saving goes from the
 * before-post sequence (error codes, then the data test) to ApplyDeclaration, inside a transaction
 * that also adjusts neighbouring rows. A date of 0 stands for no date throughout.
 */
#include "dDeklaracjeNFZ.h"
#include "dDeklaracjeNFZWykaz.h"
#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelNiedostepne.h"

#include "QelCalcFields.h"
#include "QelCodePages.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelIdentyfikatory.h"
#include "QelParamList.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "QelXmlBinding.h"

#include <cctype>
#include <cmath>
#include <functional>
#include <utility>

namespace qel {

using calc::OpenRow;
using calc::Set;
using calc::SetDate;
using calc::SetVariant;
using calc::StateKey;

// The base checks report nothing: no codes for a declaration or a patient, and no descriptions.
// The module falls back on such an object when its context brings no checks, so callers can use
// the result without testing for a missing checker.
std::string DeclarationChecks::TestNFZDeklaracji(TQelClientDataSet&, TQelFields&, TDateTime) { return {}; }
std::string DeclarationChecks::TestNFZPacjenta(TQelClientDataSet&) { return {}; }
std::string DeclarationChecks::OpisyBledowNFZ(const std::string&, const std::string&, const std::string&)
{
    return {};
}

namespace {

struct ListFlag {
    const char* name;
    const char* code;
};
// The order matters as well as the content: TypListyDeklaracji picks an entry by position, so 1
// gives "L" and 4 gives "S". The same entries serve as flag names, each switching its code into an
// IN list. A new entry needs the range test in CommonConditions widened too.
constexpr ListFlag kLists[] = {{"Lekarze", "L"},         {"Pielegniarki", "P"}, {"Polozne", "O"},
                               {"MedycynaSzkolna", "S"}, {"Cukrzyca", "C"},     {"HIV", "H"}};

// Joins parts with AND and puts no brackets round them, so a part built from several alternatives
// with OR has to bring its own, as the error-code filter does.
void And(DeclarationCondition& c, const std::string& part)
{
    if (!c.Where.empty())
        c.Where += " AND ";
    c.Where += part;
}

// Parts shared by the module's own opening and the list.
void CommonConditions(const TQelOpenDataObject& w, TDateTime dzien, DeclarationCondition& c, bool lista)
{
    // Each part with a question mark pushes its value in the same order as the marks appear in the
    // text, since the parameters are bound by position. A zero or negative key means that the
    // filter is not set, so it adds neither text nor value.
    if (const std::int64_t p = w.IntOf("Pacjent"); p > 0) {
        And(c, "D.pacjent = ?");
        c.Params.emplace_back(p);
    }
    if (const std::int64_t o = w.IntOf("Opiekun"); o > 0) {
        And(c, "D.opiekun = ?");
        c.Params.emplace_back(o);
    }
    if (const std::int64_t z = w.IntOf("Placowka"); z > 0) {
        And(c, "D.placowka = ?");
        c.Params.emplace_back(z);
    }
    // The single type and the flags below are independent filters joined by AND. With type 1 and
    // the flag for "P" both set, the condition asks for lista = 'L' and lista IN ('P') together,
    // which no row meets.
    const std::int64_t typ = w.IntOf("TypListyDeklaracji");
    if (typ >= 1 && typ <= 6) {
        And(c, "D.lista = ?");
        c.Params.emplace_back(std::string(kLists[typ - 1].code));
    }
    // Collects one mark for each flag that is set: flags for "L" and "C" give "?, ?" and two
    // parameters. The values are pushed before the text is added, which keeps the order because
    // nothing else is pushed in between.
    std::string flagged;
    for (const ListFlag& l : kLists)
        if (w.BoolOf(l.name)) {
            flagged += flagged.empty() ? "?" : ", ?";
            c.Params.emplace_back(std::string(l.code));
        }
    if (!flagged.empty())
        And(c, "D.lista IN (" + flagged + ")");
    // The school filters apply just to the list and just to type 4, whose code is "S". Blank texts
    // are skipped; the REGON flag keeps declarations whose number matches no active school, where
    // a school with an empty aktywna counts as active.
    if (lista && typ == 4) {
        for (const auto& [name, column] : {std::pair{"Szkola_regon", "D.szkola_regon"},
                                           std::pair{"Szkola_typ_MEN", "D.szkola_typ"},
                                           std::pair{"Szkola_typ_NFZ", "D.szkola_typ_plat"}})
            if (const std::string v = Trim(w.TextOf(name)); !v.empty()) {
                And(c, std::string(column) + " = ?");
                c.Params.emplace_back(v);
            }
        if (w.BoolOf("Szkola_bledny_REGON"))
            And(c, "NOT EXISTS (SELECT 1 FROM Szkoly_POZ SZ WHERE SZ.regon = D.szkola_regon "
                   "AND (SZ.aktywna IS NULL OR SZ.aktywna = 'T'))");
    }
    // Value 1 asks for declarations in force on a day: started by then and either without an end
    // or ending on that day or later. The day is StanNaDeklaracji without its time, or dzien when
    // none was given. Value 2 asks for open-ended rows in the module's own opening and adds
    // nothing here for the list.
    const std::int64_t aktualnosc = w.IntOf("AktualnoscDeklaracji");
    if (aktualnosc == 1) {
        const TDateTime stan = w.DateTimeOf("StanNaDeklaracji") > 0 ? DateOf(w.DateTimeOf("StanNaDeklaracji")) : dzien;
        And(c, std::string("D.poczatek <= ? AND (") + kOpenEnd + " OR D.koniec >= ?)");
        c.Params.push_back(Variant::FromDateTime(stan));
        c.Params.push_back(Variant::FromDateTime(stan));
    } else if (aktualnosc == 2 && !lista) {
        And(c, kOpenEnd);
    } else if (aktualnosc == 0 && w.BoolOf("OstatnieWersje")) {
        // Keeps the highest version of each declaration number. It applies just when no validity
        // filter is chosen, so an older version that was in force on a given day is not lost to
        // this condition.
        And(c, "D.wersja = (SELECT MAX(DW.wersja) FROM DeklaracjeNFZ DW WHERE DW.numer = D.numer)");
    }
}

// Splits on semicolons and drops blank pieces, so "A; ;B" gives "A" and "B". Callers rely on an
// empty result to leave out their whole condition, as an IN list without values would not be valid
// SQL.
std::vector<std::string> SplitCodes(const std::string& text)
{
    std::vector<std::string> out;
    for (const std::string& part : SplitString(text, ";"))
        if (const std::string t = Trim(part); !t.empty())
            out.push_back(t);
    return out;
}

} // namespace

// The text carries no WHERE word and is empty when no filter is set; the caller adds the word
// itself. Columns carry the alias D, which the caller's statement must give to DeklaracjeNFZ.
DeclarationCondition WarunekDeklaracji(const TQelOpenDataObject& warunki, TDateTime dzien)
{
    DeclarationCondition c;
    CommonConditions(warunki, dzien, c, false);
    return c;
}

// Extends the shared conditions with those on verification messages, stored error codes and the
// payer installation. Besides D, the text uses the aliases P and Z, so the statement taking this
// condition must join tables under those names.
DeclarationCondition WarunekWykazuDeklaracji(const TQelOpenDataObject& w, TDateTime dzien)
{
    DeclarationCondition c;
    CommonConditions(w, dzien, c, true);
    const std::int64_t wg = w.IntOf("WgWeryfikacjiDeklaracji");
    if (wg == 1 || wg == 2) {
        const std::int64_t rok = w.IntOf("RokWeryfikacji");
        const std::int64_t miesiac = w.IntOf("MiesiacWeryfikacji");
        const std::string kod = wg == 1 ? "PD" : "WRD";
        // The subquery looks for a message of one kind, "PD" or "WRD", for the declaration's
        // number in the chosen year and month. It carries three marks, so pozycjaParams has to run
        // exactly once for each use of the text, and before the values of marks that follow it.
        const std::string pozycja = "SELECT 1 FROM PozycjeHistoriXML PH WHERE PH.deklaracja = D.numer "
                                    "AND PH.opis_komunikatu = ? AND PH.rok = ? AND PH.miesiac = ?";
        auto pozycjaParams = [&] {
            c.Params.emplace_back(kod);
            c.Params.emplace_back(rok);
            c.Params.emplace_back(miesiac);
        };
        // The status numbers differ between the two kinds. A missing message is 2 for
        // confirmations and 4 for verifications, while 0 means accepted and 1 rejected in both.
        // For verifications 2 and 3 split the rejections by code. A status outside these adds no
        // condition.
        const std::int64_t status = w.IntOf(wg == 1 ? "StatusPotwierdzenia" : "StatusWeryfikacji");
        const bool brak = (wg == 1 && status == 2) || (wg == 2 && status == 4);
        if (brak) {
            And(c, "NOT EXISTS (" + pozycja + ")");
            pozycjaParams();
        } else if (status == 0) {
            And(c, "EXISTS (" + pozycja + " AND PH.poprawnosc = 'T')");
            pozycjaParams();
        } else if (status == 1) {
            std::string part = "EXISTS (" + pozycja + " AND PH.poprawnosc = 'N'";
            pozycjaParams();
            // A rejection can be narrowed to chosen codes. Two codes add "IN (?, ?)" inside the
            // EXISTS, and their values go after the three of the subquery. With no codes listed,
            // any rejection of that month matches.
            if (wg == 2) {
                std::string in;
                for (const std::string& k : SplitCodes(w.TextOf("ListaBledowWeryfikacjiNFz"))) {
                    in += in.empty() ? "?" : ", ?";
                    c.Params.emplace_back(k);
                }
                if (!in.empty())
                    part += " AND PH.kod_weryfikacji IN (" + in + ")";
            }
            And(c, part + ")");
        } else if (wg == 2 && (status == 2 || status == 3)) {
            // COALESCE makes a rejection without a code fall among the other errors; without it,
            // NOT IN over a null would be unknown and the row would appear in neither group.
            And(c, "EXISTS (" + pozycja + " AND PH.poprawnosc = 'N' AND " +
                       (status == 2 ? "PH.kod_weryfikacji IN ('2335', '1007')"
                                    : "COALESCE(PH.kod_weryfikacji, '') NOT IN ('2335', '1007')") +
                       ")");
            pozycjaParams();
        }
    }
    // One code gives two tests, one in the declaration's stored codes and one in the patient's, so
    // its value is pushed twice: two codes make four marks and four parameters. The alternatives
    // are bracketed because And joins them to the other parts without brackets.
    if (w.BoolOf("UwzgledniajBledyNFZ")) {
        std::string any;
        for (const std::string& k : SplitCodes(w.TextOf("ListaBledowNFZ"))) {
            if (!any.empty())
                any += " OR ";
            any += "POSITION(? IN COALESCE(D.bledy_nfz, '')) > 0 OR POSITION(? IN COALESCE(P.bledy_nfz, '')) > 0";
            c.Params.emplace_back(k);
            c.Params.emplace_back(k);
        }
        if (!any.empty())
            And(c, "(" + any + ")");
    }
    // Rows whose installation is null or 0 are kept beside those of the chosen installation, so an
    // entry that was never assigned to one stays visible under each choice.
    if (const std::int64_t inst = w.IntOf("InstalacjaNFZ"); inst > 0) {
        And(c, "(Z.instalacja_nfz = ? OR Z.instalacja_nfz IS NULL OR Z.instalacja_nfz = 0)");
        c.Params.emplace_back(inst);
    }
    return c;
}

// Column names cannot be bound as parameters, so each is compared with a fixed list before it
// enters the SQL, and an unknown one throws. The result has no ORDER BY and is empty for an empty
// input. With alias "D", "d.nazwisko desc, imie" becomes "D.NAZWISKO DESC, D.IMIE".
std::string KolejnoscWykazuDeklaracji(const std::string& kolumny, const std::string& alias)
{
    // Columns a caller may order the lists by; a descending column ends in " DESC".
    static const char* const kAllowed[] = {"NAZWISKO",  "IMIE",     "NUMER",    "WERSJA",         "PACJENT",
                                           "LISTA",     "OPIEKUN",  "PLACOWKA", "POCZATEK",       "KONIEC",
                                           "PESEL",     "DATAURODZENIA", "SZKOLA_REGON", "SZKOLA_KLASA",
                                           "SZKOLA_TYP", "SZKOLA_TYP_PLAT",
                                           "UTWORZONO", "ZMIENIANO", "OSOBYNAZWISKO", "NAZWAZAKLADU",
                                           "MIESIAC",   "SZABLON_RACHUNKU", "DEKLARACJA", "PRODUKT", "KLUCZ"};
    std::string out;
    for (const std::string& raw : SplitString(kolumny, ",")) {
        std::string column = UpperCase(Trim(raw));
        if (column.empty())
            continue;
        // The direction is taken off before the name is compared, as the known names carry none. "
        // ASC" is simply dropped, since ascending is SQL's default order.
        std::string dir;
        if (column.size() > 5 && column.substr(column.size() - 5) == " DESC") {
            dir = " DESC";
            column = Trim(column.substr(0, column.size() - 5));
        } else if (column.size() > 4 && column.substr(column.size() - 4) == " ASC") {
            column = Trim(column.substr(0, column.size() - 4));
        }
        // The callers' aliases: "D.", "R." and "DK." (the declarations as
        // the desk names them); the list's own alias takes their place.
        if (column.size() > 3 && column.compare(0, 3, "DK.") == 0)
            column = column.substr(3);
        else if (column.size() > 2 && column[1] == '.' && (column[0] == 'D' || column[0] == 'R'))
            column = column.substr(2);
        bool known = false;
        for (const char* a : kAllowed)
            known = known || column == a;
        if (!known)
            throw Error("Niedozwolona kolumna porządku : " + Trim(raw));
        if (!out.empty())
            out += ", ";
        // The joined names stand alone; the table's own columns take the alias.
        const bool joined = column == "OSOBYNAZWISKO" || column == "NAZWAZAKLADU";
        out += (joined || alias.empty() ? "" : alias + ".") + column + dir;
    }
    return out;
}

// Thresholds are inclusive upper bounds, and 0 or less means the threshold is not set. With 6 in
// years, then 18, 40 and 65, an age of 30 passes 18 but not 40 and gives group 3, "Od 19 lat
// do 40 lat". If no branch matches, the group stays as its type initialises it.
GrupaWiekowaDeklaracji WyznaczGrupeWiekowa(int lata, int miesiace, int t1, const std::string& jednostkaT1, int t2,
                                           int t3, int t4)
{
    GrupaWiekowaDeklaracji g;
    const bool wLatach = jednostkaT1 == "L";
    const bool jednostkaZnana = wLatach || jednostkaT1 == "M";
    const std::string jednostka = wLatach ? "lat" : "m-cy";
    // The first threshold may count months while the rest count years. With 6 and "M", a child of
    // 8 months and 0 years is past the first group by months and within the second by years: "Od 7
    // m-cy" up to the next threshold. An unknown unit disables both of the first groups.
    const int wiekT1 = wLatach ? lata : miesiace;
    auto upTo = [](int t) { return t > 0 ? "     do " + std::to_string(t) + " lat" : std::string(); };
    if (jednostkaZnana && t1 > 0 && wiekT1 <= t1) {
        g = {1, 0, t1, "Do " + std::to_string(t1) + " " + jednostka};
    } else if (jednostkaZnana && t1 > 0 && wiekT1 > t1 && (t2 <= 0 || lata <= t2)) {
        // When the next threshold is not set the group has no upper end: Do becomes -100 and the
        // text stops after its lower part. Od is the previous threshold itself, while the text
        // shows the first age inside the group, one more.
        g = {2, t1, t2 > 0 ? t2 : -100, "Od " + std::to_string(t1 + 1) + " " + jednostka + upTo(t2)};
    } else if (t2 > 0 && lata > t2 && (t3 <= 0 || lata <= t3)) {
        g = {3, t2, t3 > 0 ? t3 : -100, "Od " + std::to_string(t2 + 1) + " lat" + upTo(t3)};
    } else if (t3 > 0 && lata > t3 && (t4 <= 0 || lata <= t4)) {
        g = {4, t3, t4 > 0 ? t4 : -100, "Od " + std::to_string(t3 + 1) + " lat" + upTo(t4)};
    } else if (t4 > 0 && lata > t4) {
        g = {5, t4, -100, "Od " + std::to_string(t4 + 1) + " lat"};
    }
    return g;
}

// An empty code means that no message exists for the declaration, which has a text of its own. A
// code outside the five known ones gives an empty text, without the date, so a new message kind
// needs a line here to be shown.
std::string OpisStatusuNFZDeklaracji(const std::string& kod, TDateTime data, const std::string& formatDaty)
{
    if (kod.empty())
        return "Deklaracja nie była wysyłana do NFZ";
    const char* tekst = kod == "WD"    ? "Deklaracja wysłana do NFZ dnia "
                        : kod == "PD"  ? "Deklaracja wysłana do NFZ i potwierdzona dnia "
                        : kod == "WRD" ? "Deklaracja zweryfikowana dnia "
                        : kod == "RD"  ? "Deklaracja rozliczona z dniem "
                        : kod == "UD"  ? "Deklaracja wczytana z Pakietu dnia "
                                       : nullptr;
    return tekst ? std::string(tekst) + FormatDateTime(formatDaty, data) : std::string();
}

// Gathers the problems of a reply into one line, each attribute present adding one piece,
// separated by ", ". A blank reply or one without a root gives an empty text. Parsing errors are
// caught and turned into a readable message, because this runs during field calculation, where one
// bad reply would otherwise break the whole row.
std::string ProblemyNFZDeklaracji(const std::string& xml)
{
    if (Trim(xml).empty())
        return {};
    std::string out;
    auto add = [&](const std::string& part) {
        if (!out.empty())
            out += ", ";
        out += part;
    };
    try {
        TXMLDocument doc;
        // Reading must not add nodes to the document, so automatic creation is switched off before
        // the text is loaded.
        doc.SetNodeAutoCreate(false);
        doc.LoadFromXML(xml);
        if (!doc.HasDocumentElement())
            return {};
        const std::string payer = doc.DocumentElement()->NamespaceURI();
        // Walks the whole tree, since a problem may lie at any depth. An element counts when it
        // has the prefix "nfz" or shares the root's namespace, so replies that use a default
        // namespace or another prefix are found too. The walk also goes on below a matching
        // element.
        std::function<void(TXMLNode*)> walk = [&](TXMLNode* node) {
            for (TXMLNode* child : node->ChildElements()) {
                if (child->LocalName() == "problem-dekl" &&
                    (child->Prefix() == "nfz" || (!payer.empty() && child->NamespaceURI() == payer))) {
                    if (child->HasAttribute("kod"))
                        add("Kod: " + child->GetAttribute("kod"));
                    if (child->HasAttribute("opis"))
                        add("Opis: " + child->GetAttribute("opis"));
                    if (child->HasAttribute("dod-wyjasnienia"))
                        add("Dod.wyj.: " + child->GetAttribute("dod-wyjasnienia"));
                }
                walk(child);
            }
        };
        walk(doc.DocumentElement());
    } catch (const std::exception&) {
        return "Nie można odczytać odpowiedzi NFZ";
    }
    return TranslateDOS852(out, false);
}

// Compares whole days, with the limit included: a child 180 days old still counts and one of 181
// days does not. An unknown birth date gives false.
bool NoworodekDeklaracji(TDateTime dataUrodzenia, TDateTime dzien)
{
    if (dataUrodzenia <= 0)
        return false;
    return std::floor(DateOf(dzien) - DateOf(dataUrodzenia)) <= 180;
}

// A period without an end is never wrong. An end on the very day of the start counts as wrong,
// because the two days are compared with >=.
bool OkresDeklaracjiBledny(TDateTime poczatek, TDateTime koniec)
{
    return koniec > 0 && DateOf(poczatek) >= DateOf(koniec);
}

// Codes that mean the declaration has gone out to the payer. "UD", a declaration read from a
// package, is left out, as is an empty status; ZasadaUsuwaniaDeklaracji draws the same line.
bool DeklaracjaPrzekazanaDoNFZ(const std::string& statusNFZ)
{
    const std::string s = Trim(statusNFZ);
    return s == "WD" || s == "PD" || s == "WRD" || s == "RD";
}

// Decides how deletion is met: a declaration never sent, or one read from a package, needs a plain
// question. Any other status refuses deletion unless the declaration is marked as erroneous, which
// leads to a separate question.
UsuwanieDeklaracji ZasadaUsuwaniaDeklaracji(const std::string& statusNFZ, bool bledna)
{
    const std::string s = Trim(statusNFZ);
    if (s.empty() || s == "UD")
        return UsuwanieDeklaracji::Pytanie;
    return bledna ? UsuwanieDeklaracji::PytanieBledna : UsuwanieDeklaracji::Odmowa;
}

// ------------------------------------------------------------ patient register

int AktywneDeklaracjeNaDzien(TQelClientDataSet& q, std::int64_t pacjent, TDateTime data)
{
    // Uses the same condition as ZamknijDeklaracjeNaDzien, so the count is the number of rows that
    // closing on this day would change. A declaration that already ends on the day itself is not
    // counted, and after the closing the count is therefore 0.
    q.QuickExecSQL(std::string("SELECT COUNT(*) AS ILE FROM DeklaracjeNFZ D WHERE D.pacjent = ? AND (") + kOpenEnd +
                       " OR D.koniec > ?)",
                   {}, {Variant(pacjent), Variant::FromDateTime(data)});
    const int ile = static_cast<int>(q.FieldByName("ILE").AsInteger());
    q.Close();
    return ile;
}

void ZamknijDeklaracjeNaDzien(TQelClientDataSet& q, std::int64_t pacjent, TDateTime data)
{
    // Cuts the end back to the given day for open rows and for those ending later; rows that ended
    // earlier keep their end. The day is bound twice, first as the new value and then in the
    // condition, with the patient between them.
    q.QuickExecSQL(std::string("UPDATE DeklaracjeNFZ D SET D.koniec = ? WHERE D.pacjent = ? AND (") + kOpenEnd +
                       " OR D.koniec > ?)",
                   {}, {Variant::FromDateTime(data), Variant(pacjent), Variant::FromDateTime(data)});
}

namespace {

// The field positions of the calculation running on this thread, bound to
// its row's fields for as long as the calculation runs.
thread_local calc::FieldSlots* tSlots = nullptr;
// Binds the slots for one calculation and puts the previous ones back at the end, also when the
// calculation throws. Keeping the previous pointer lets a calculation run inside another on the
// same thread without taking its slots away. Copying is barred, since two objects would restore
// the pointer twice.
class BoundSlots {
public:
    BoundSlots(calc::FieldSlots& slots, TQelFields& f) : previous_(tSlots)
    {
        slots.Bind(f);
        tSlots = &slots;
    }
    ~BoundSlots() { tSlots = previous_; }
    BoundSlots(const BoundSlots&) = delete;
    BoundSlots& operator=(const BoundSlots&) = delete;

private:
    calc::FieldSlots* previous_;
};

// The bound slots are used just when they belong to the very row passed in; for any other row the
// field is looked up by name. The helpers below therefore also work outside a calculation, as in
// PolaDeklaracjiPacjenta.
template <std::size_t N>
TQelField* Field(TQelFields& f, const char (&name)[N])
{
    return tSlots && tSlots->Fields() == &f ? tSlots->Find(name) : f.FindField(name);
}
template <std::size_t N>
std::string T(TQelFields& f, const char (&name)[N])
{
    TQelField* x = Field(f, name);
    return x ? Trim(x->AsString()) : std::string();
}
// A missing field and a null both read as 0, which the callers treat as no key. The text and date
// readers beside it work in the same way, with an empty text and 0.
template <std::size_t N>
std::int64_t I(TQelFields& f, const char (&name)[N])
{
    TQelField* x = Field(f, name);
    return x && !x->IsNull() ? x->AsInteger() : 0;
}
template <std::size_t N>
TDateTime D(TQelFields& f, const char (&name)[N])
{
    TQelField* x = Field(f, name);
    return x && !x->IsNull() ? x->AsDateTime() : 0;
}
// A field the row does not have is skipped silently. SharedFields depends on this, because it
// writes one set of names to two datasets whose calculated fields differ.
template <std::size_t N>
void Put(TQelFields& f, const char (&name)[N], const std::string& value)
{
    if (TQelField* x = Field(f, name))
        x->SetAsString(value);
}
template <std::size_t N>
void PutVariant(TQelFields& f, const char (&name)[N], const Variant& value)
{
    if (TQelField* x = Field(f, name))
        x->SetAsVariant(value);
}
template <std::size_t N>
void PutDate(TQelFields& f, const char (&name)[N], TDateTime value)
{
    if (TQelField* x = Field(f, name))
        x->SetAsDateTime(value);
}

} // namespace

// Fills the patient register's declaration fields for the state the dataset is in, and leaves them
// untouched in other states. The time is read from the database server, not from this computer, so
// each workstation judges validity by one clock.
void PolaDeklaracjiPacjenta(TQelFields& f, TQelClientDataSet& q, std::int64_t pacjent)
{
    q.QuickExecSQL("SELECT CURRENT_TIMESTAMP AS T FROM RDB$DATABASE");
    const TDateTime teraz = q.FieldByName("T").AsDateTime();
    q.Close();
    if (StateKey(f, "DODSTAN", "SZUKANIEVOVAREVARED")) {
        q.QuickExecSQL(std::vector<std::string>{"SELECT D.Lista", "FROM DeklaracjeNFZ D", "WHERE",
                                                "  D.pacjent = ?", "  AND (D.poczatek <= ? ",
                                                "  AND (D.koniec >= ? OR D.koniec IS NULL))", "ORDER BY D.Lista"},
                       {}, {Variant(pacjent), Variant::FromDateTime(teraz), Variant::FromDateTime(teraz)});
        // In the search state wPOZ holds the codes of the valid lists run together. The rows come
        // sorted by code, so a patient with lists P, L and O gets "LOP" and a count of 3.
        std::string listy;
        int ile = 0;
        for (q.First(); !q.Eof(); q.Next()) {
            listy += Trim(q.FieldByName("LISTA").AsString());
            ++ile;
        }
        q.Close();
        PutVariant(f, "IloscDeklaracji", Variant(ile));
        Put(f, "wPOZ", listy);
        return;
    }
    if (!StateKey(f, "DODSTAN", "VOVAREVARED") && !StateKey(f, "DODSTAN", "LABORATORIUM") &&
        !StateKey(f, "DODSTAN", "DOZODOR") && !StateKey(f, "DODSTAN", "SZPITAL"))
        return;
    q.QuickExecSQL(
        std::vector<std::string>{
            "SELECT D.lista, D.poczatek, D.sauwagi, O.nazwisko, O.imie, O.drugieimie, O.aktywna,",
            "  (SELECT FIRST 1 PH.xml FROM HistoriaXML H JOIN PozycjeHistoriXML PH ON PH.historiaxml = H.klucz",
            "   WHERE H.typ = 'D' AND H.pacjent = D.pacjent AND PH.deklaracja = D.numer",
            "     AND PH.wersja_deklaracji = D.wersja AND PH.opis_komunikatu = 'WRD' ORDER BY PH.lp DESC) AS XML",
            "FROM DeklaracjeNFZ D LEFT JOIN Osoby O ON O.klucz = D.opiekun",
            "WHERE D.pacjent = ? AND D.poczatek <= ? AND (D.koniec >= ? OR D.koniec IS NULL)", "ORDER BY D.lista"},
        {}, {Variant(pacjent), Variant::FromDateTime(teraz), Variant::FromDateTime(teraz)});
    // The three flags gather over all valid declarations: one with remarks, one rejected or one
    // with an inactive carer is enough to set its flag for the patient. The reply text they use
    // was read by the subselect with each row, which spares a query per declaration.
    bool uwagi = false, odrzucone = false, nieaktywny = false;
    int ile = 0;
    for (q.First(); !q.Eof(); q.Next()) {
        ++ile;
        const std::string opiekun =
            Trim(JoinStrings({Trim(q.FieldByName("NAZWISKO").AsString()), Trim(q.FieldByName("IMIE").AsString()),
                              Trim(q.FieldByName("DRUGIEIMIE").AsString())},
                             " "));
        const std::string lista = Trim(q.FieldByName("LISTA").AsString());
        const char* kind = lista == "L"   ? "Lekarza"
                           : lista == "P" ? "Pielegniarki"
                           : lista == "O" ? "Poloznej"
                           : lista == "S" ? "Szkola"
                                          : nullptr;
        // The field names are put together from the list kind, "L" leading to
        // DeklaracjaLekarzaOpis and DeklaracjaLekarzaData. Lists without a kind still count in the
        // total and the flags. If two valid rows share a list, the later one read stays.
        if (kind) {
            Set(f, (std::string("Deklaracja") + kind + "Opis").c_str(), opiekun);
            SetVariant(f, (std::string("Deklaracja") + kind + "Data").c_str(), q.FieldByName("POCZATEK").Value());
        }
        uwagi = uwagi || Trim(q.FieldByName("SAUWAGI").AsString()) == "T";
        odrzucone = odrzucone || q.FieldByName("XML").AsString().find("nfz:problem-dekl") != std::string::npos;
        nieaktywny = nieaktywny || Trim(q.FieldByName("AKTYWNA").AsString()) == "N";
    }
    q.Close();
    PutVariant(f, "SaUwagiDeklaracji", Variant(uwagi));
    PutVariant(f, "OdrzuconeDeklaracje", Variant(odrzucone));
    PutVariant(f, "NieaktywnyOpiekun", Variant(nieaktywny));
    PutVariant(f, "IloscDeklaracji", Variant(ile));
    Put(f, "wPOZ", ile > 0 ? "Tak" : "");
}

// ------------------------------------------------------------ module

namespace {

// Turns a null date into 0, the value that the rest of the module tests for no date.
TDateTime DateValue(DataSetField& f) { return f.IsNull() ? 0 : f.AsDateTime(); }

// Calculated fields of the declaration dataset (name, type, size).
struct CalcDef {
    const char* name;
    TFieldType type;
    int size;
};
// Sizes count for text fields; other types carry 0. Values that may run longer are shortened with
// Cut to the size given here, such as 300 for OpisProduktu and Problem_NFZ, so a change of size
// has to be repeated where the field is filled.
const CalcDef kDeclarationCalc[] = {
    {"OpisListy", TFieldType::ftString, 60},        {"OSOBYNAZWISKO", TFieldType::ftString, 50},
    {"OSOBYIMIE", TFieldType::ftString, 20},        {"OSOBYNAZWIMIE", TFieldType::ftString, 50},
    {"OSOBYPESEL", TFieldType::ftString, 11},       {"OSOBYSYMBOL", TFieldType::ftString, 15},
    {"NAZWAZAKLADU", TFieldType::ftString, 100},    {"SymbolZakladu", TFieldType::ftString, 15},
    {"KodTechNFZZakladu", TFieldType::ftString, 16}, {"ZakladPOZ", TFieldType::ftString, 1},
    {"ZakladPOZTyp", TFieldType::ftString, 3},      {"DataZlozenia", TFieldType::ftDateTime, 0},
    {"OstatniaWersja", TFieldType::ftBoolean, 0},   {"SaWczesniejszeWersje", TFieldType::ftBoolean, 0},
    {"OstatniaDeklaracja", TFieldType::ftBoolean, 0}, {"Bledna", TFieldType::ftBoolean, 0},
    {"DoWyjasnienia", TFieldType::ftString, 1},     {"OpisKoduProduktu", TFieldType::ftString, 20},
    {"OpisProduktu", TFieldType::ftString, 300},    {"StatusNFZ", TFieldType::ftString, 3},
    {"OpisStatusuNFZ", TFieldType::ftString, 100},  {"Opis", TFieldType::ftString, 200},
    {"DataStatusu", TFieldType::ftDateTime, 0},     {"Problem_NFZ", TFieldType::ftString, 300},
    {"OpisSzkoly", TFieldType::ftString, 150},      {"umowa_ubezp_ind", TFieldType::ftString, 20},
    {"PoprawnyPesel", TFieldType::ftBoolean, 0},    {"JestAdres", TFieldType::ftBoolean, 0},
    {"Noworodek", TFieldType::ftBoolean, 0},        {"OpisZglaszajacego", TFieldType::ftString, 100},
    {"Ubezpieczyciel", TFieldType::ftInteger, 0},   {"UbezpieczycielPesel", TFieldType::ftString, 11},
    {"UbezpieczycielTypDowodu", TFieldType::ftString, 1}, {"UbezpieczycielDowod", TFieldType::ftString, 20},
    {"OpisPotwierdzen", TFieldType::ftString, 60},  {"Uchodzca", TFieldType::ftString, 1},
    {"frm_nip", TFieldType::ftString, 14},          {"PacjentTypDowodu", TFieldType::ftString, 1},
    {"PacjentDowod", TFieldType::ftString, 20},     {"AdrPanstwo", TFieldType::ftString, 3},
};
const CalcDef kListCalc[] = {
    {"OpisListy", TFieldType::ftString, 60},          {"OSOBYNAZWIMIE", TFieldType::ftString, 50},
    {"DataZlozenia", TFieldType::ftDateTime, 0},      {"Bledna", TFieldType::ftBoolean, 0},
    {"PoprawnyPesel", TFieldType::ftBoolean, 0},      {"JestAdres", TFieldType::ftBoolean, 0},
    {"Noworodek", TFieldType::ftBoolean, 0},          {"NazwiskoImie", TFieldType::ftString, 80},
    {"WiekLata", TFieldType::ftInteger, 0},           {"WiekMiesiace", TFieldType::ftInteger, 0},
    {"ZakresOd", TFieldType::ftInteger, 0},           {"ZakresDo", TFieldType::ftInteger, 0},
    {"NrGrupyWiekowej", TFieldType::ftString, 1},     {"GrupaWiekowa", TFieldType::ftString, 100},
    {"OpisBledowNFZ", TFieldType::ftString, 1000},    {"OpisZglaszajacego", TFieldType::ftString, 100},
    {"Problem_NFZ", TFieldType::ftString, 300},       {"Uchodzca", TFieldType::ftString, 1},
    {"frm_nip", TFieldType::ftString, 14},            {"PacjentTypDowodu", TFieldType::ftString, 1},
    {"PacjentDowod", TFieldType::ftString, 20},       {"TelefonyZWykazu", TFieldType::ftString, 25},
};

// Shortens UTF-8 text by characters, not bytes, so that a Polish letter is never split. Bytes of
// the form 10xxxxxx continue the letter before them and are taken along: "Żółw" cut to 2 gives
// "Żó", which is 4 bytes. Shorter text comes back whole.
std::string Cut(const std::string& text, std::size_t chars)
{
    std::size_t i = 0;
    for (std::size_t n = 0; i < text.size() && n < chars; ++n) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
    }
    return text.substr(0, i);
}

// The text of the newest WRD reply of a declaration version.
std::string NewestVerificationReply(TQelClientDataSet& q, std::int64_t pacjent, std::int64_t numer,
                                    std::int64_t wersja)
{
    std::string xml;
    if (OpenRow(q,
                "SELECT FIRST 1 PH.xml FROM HistoriaXML H JOIN PozycjeHistoriXML PH ON PH.historiaxml = H.klucz "
                "WHERE H.typ = 'D' AND H.pacjent = ? AND PH.deklaracja = ? AND PH.wersja_deklaracji = ? "
                "AND PH.opis_komunikatu = 'WRD' ORDER BY PH.rok DESC, PH.miesiac DESC, PH.lp DESC",
                {Variant(pacjent), Variant(numer), Variant(wersja)})) {
        xml = q.FieldByName("XML").AsString();
        q.Close();
    }
    return xml;
}

// Fields both datasets share; look-ups only with a query, taken from the
// list's own when it read them for all its rows.
void SharedFields(TQelFields& f, TQelClientDataSet* q, const TQelParamList* params, TDateTime today,
                  const DeclarationListLookUps* list = nullptr)
{
    // The part up to the query test needs nothing but the row itself, and so also runs in the
    // states that skip look-ups. CalcDeclaration relies on this function having filled OpisListy
    // and Bledna before it builds Opis and DoWyjasnienia.
    const std::string lista = T(f, "LISTA");
    Put(f, "OpisListy", params && !lista.empty() ? params->ReadAsString("Dekl_TypListy", lista) : std::string());
    const std::string pesel = T(f, "PESEL");
    // An empty PESEL passes here. A wrong one is excused when the row carries either of two other
    // entries, a document field or an individual insurance contract; the contract is tested once
    // more further down, after it has been read from the patient.
    bool poprawny = pesel.empty() || PoprawnyPesel(pesel, false);
    if (!poprawny)
        poprawny = !T(f, "POSW_DRUKU_E").empty() || !T(f, "umowa_ubezp_ind").empty();
    PutVariant(f, "PoprawnyPesel", Variant(poprawny));
    // An address needs a town and a house number, while declarations of list "S" pass without one.
    PutVariant(f, "JestAdres", Variant((!T(f, "ADRMIEJSCOWOSC").empty() && !T(f, "ADRDOM").empty()) || lista == "S"));
    PutVariant(f, "Noworodek", Variant(NoworodekDeklaracji(D(f, "DATAURODZENIA"), today)));

    const std::int64_t pacjent = I(f, "PACJENT");
    const std::int64_t numer = I(f, "NUMER");
    const std::int64_t wersja = I(f, "WERSJA");
    const TDateTime poczatek = D(f, "POCZATEK");
    const TDateTime koniec = D(f, "KONIEC");
    bool bledna = OkresDeklaracjiBledny(poczatek, koniec);
    // Without a query the row can be checked just against itself, so Bledna reflects the order of
    // its own dates and leaves overlaps with other rows out.
    if (!q) {
        PutVariant(f, "Bledna", Variant(bledna));
        return;
    }
    if (Field(f, "PAC_UCHODZCA")) {
        // The list read them with its row.
        Put(f, "Uchodzca", T(f, "PAC_UCHODZCA"));
        Put(f, "PacjentTypDowodu", T(f, "PAC_TYPDOWODU"));
        Put(f, "PacjentDowod", T(f, "PAC_DOWOD"));
        const TQelField* dane = Field(f, "PAC_DANE");
        Put(f, "frm_nip", TQelParamList(dane ? dane->AsString() : std::string()).ReadAsString("MiejscePracy", "frm_nip"));
        if (!poprawny && !T(f, "umowa_ubezp_ind").empty())
            PutVariant(f, "PoprawnyPesel", Variant(true));
    } else if (pacjent > 0 &&
               OpenRow(*q, "SELECT umowa_ubezp_ind, uchodzca, typdowodu, dowod, dane FROM Pacjenci WHERE klucz = ?",
                       {Variant(pacjent)})) {
        Put(f, "umowa_ubezp_ind", TrimmedText(*q, "UMOWA_UBEZP_IND"));
        Put(f, "Uchodzca", TrimmedText(*q, "UCHODZCA"));
        Put(f, "PacjentTypDowodu", TrimmedText(*q, "TYPDOWODU"));
        Put(f, "PacjentDowod", TrimmedText(*q, "DOWOD"));
        TQelParamList dane(q->FieldByName("DANE").AsString());
        Put(f, "frm_nip", dane.ReadAsString("MiejscePracy", "frm_nip"));
        q->Close();
        // The PESEL check may rest on the patient's insurance contract.
        if (!poprawny && !T(f, "umowa_ubezp_ind").empty())
            PutVariant(f, "PoprawnyPesel", Variant(true));
    }
    // The presence of the ZGL_ columns tells that the list's statement already joined the
    // reporting person, which saves a query per row. The text is cleared when there is no such
    // person, so that a recalculated row does not keep an old name.
    if (Field(f, "ZGL_NAZWISKO")) {
        Put(f, "OpisZglaszajacego",
            I(f, "ZGLASZAJACY") > 0
                ? JoinStrings({T(f, "ZGL_NAZWISKO"), T(f, "ZGL_IMIE"), T(f, "ZGL_DRUGIEIMIE")}, " ")
                : std::string());
    } else if (const std::int64_t zgl = I(f, "ZGLASZAJACY");
               zgl > 0 &&
               OpenRow(*q, "SELECT nazwisko, imie, drugieimie FROM Pacjenci WHERE klucz = ?", {Variant(zgl)})) {
        Put(f, "OpisZglaszajacego",
            JoinStrings({TrimmedText(*q, "NAZWISKO"), TrimmedText(*q, "IMIE"), TrimmedText(*q, "DRUGIEIMIE")}, " "));
        q->Close();
    } else {
        Put(f, "OpisZglaszajacego", "");
    }
    // The submission date is the earliest start among the versions of this number with the same
    // carer; a change of carer thus begins a new one. In Firebird, opiekun + 0 keeps an index on
    // opiekun out of the plan, leaving the search to numer. Without a number or carer the row's
    // own start is used.
    TDateTime zlozenia = 0;
    if (list) {
        // The row itself is among its carer's versions: an earlier start
        // was read, or the row's own is the first.
        if (numer > 0 && I(f, "OPIEKUN") > 0) {
            const auto earlier = list->FirstStart.find({numer, wersja});
            zlozenia = earlier != list->FirstStart.end() ? earlier->second : poczatek;
        }
    } else if (numer > 0 && I(f, "OPIEKUN") > 0 &&
        OpenRow(*q, "SELECT MIN(poczatek) AS P FROM DeklaracjeNFZ WHERE numer = ? AND opiekun + 0 = ?",
                {Variant(numer), Variant(I(f, "OPIEKUN"))})) {
        DataSetField& p = q->FieldByName("P");
        zlozenia = p.IsNull() ? 0 : p.AsDateTime();
        q->Close();
    }
    PutDate(f, "DataZlozenia", zlozenia > 0 ? zlozenia : poczatek);
    // Overlaps are looked for just when the row's own dates are in order. The list answers from
    // the set it read for all rows at once; a single declaration asks the database.
    if (!bledna && pacjent > 0 && list) {
        bledna = list->Overlapping.count({numer, wersja}) > 0;
    } else if (!bledna && pacjent > 0) {
        // Another row (another number, or another version) of the same
        // patient and list whose period meets this one.
        std::string sql = "SELECT COUNT(*) AS ILE FROM DeklaracjeNFZ D WHERE D.pacjent = ? AND D.lista = ? "
                          "AND NOT (D.numer = ? AND D.wersja = ?) AND ";
        std::vector<Variant> p{Variant(pacjent), Variant(lista), Variant(numer), Variant(wersja)};
        // Both ends belong to the period: a row covering days 10 to 20 meets another that starts
        // on day 20. A row without an end has no upper limit, so the test on the other's start is
        // dropped along with its parameter, and the start of this row is bound last in both forms.
        if (koniec > 0) {
            sql += std::string("D.poczatek <= ? AND (") + kOpenEnd + " OR D.koniec >= ?)";
            p.push_back(Variant::FromDateTime(koniec));
        } else {
            sql += std::string("(") + kOpenEnd + " OR D.koniec >= ?)";
        }
        p.push_back(Variant::FromDateTime(poczatek));
        if (OpenRow(*q, sql, p)) {
            bledna = q->FieldByName("ILE").AsInteger() > 0;
            q->Close();
        }
    }
    PutVariant(f, "Bledna", Variant(bledna));
}

} // namespace

TdmDeklaracjeNFZ::TdmDeklaracjeNFZ(TdmSystem& system, DeclarationProgramContext context)
    : system_(system), context_(std::move(context))
{
    // A destructor does not run when its constructor throws, so providers obtained before a
    // failure are given back here by hand. The vector is sized with null pointers first, which
    // leaves entries not yet obtained recognisable.
    try {
        providers_.resize(7, nullptr);
        for (TQelSqlProvider*& p : providers_)
            p = system_.NewProvider();
    } catch (...) {
        for (TQelSqlProvider*& p : providers_)
            system_.FreeProvider(p);
        throw;
    }
    listRows_ = std::make_unique<DeclarationListRows>(*providers_[1],
                                                      [this](TQelProviderResult& rows) { FillListPeople(rows); });
    Prepare(DeklaracjeNFZ, "DeklaracjeNFZ", "DeklaracjeNFZ");
    DeklaracjeNFZ.SetProvider(providers_[0]);
    Prepare(WykazDeklaracjiNFZ, "WykazDeklaracjiNFZ", "DeklaracjeNFZ");
    WykazDeklaracjiNFZ.SetProvider(providers_[1]);
    Prepare(RozliczoneDeklaracje, "RozliczoneDeklaracje", "Rozliczenia_deklaracji");
    RozliczoneDeklaracje.SetProvider(providers_[2]);
    // Operations, declaration calculations and list calculations each get a query of their own.
    // SzkolaDoDeklaracji, for instance, sets fields while its row in query_ is still open; a
    // recalculation during that time works on calcQuery_ and leaves the row alone.
    Prepare(query_, "Zapytanie", "");
    query_.SetProvider(providers_[3]);
    Prepare(calcQuery_, "ZapytanieWyliczen", "");
    calcQuery_.SetProvider(providers_[4]);
    Prepare(listQuery_, "ZapytanieWykazu", "");
    listQuery_.SetProvider(providers_[5]);

    DeklaracjeNFZ.SavePostDataToLog = true;
    DeklaracjeNFZ.PostDataLogKey = "Numer;Wersja";
    DeklaracjeNFZ.SaveUserDataOnChanges = true;
    WykazDeklaracjiNFZ.SaveUserDataOnChanges = true;
    DefineCalcFields();

    // The posting test is answered with OK here so that it does not run twice: BeforePost calls
    // TestDanychDeklaracji itself, after the error codes are stored, and turns a refusal into an
    // exception.
    DeklaracjeNFZ.OnQelDataSetDataTest = [this](TQelClientDataSet&, TQelFields& f, TQelDataTestMode mode,
                                                std::string& message) {
        // The posting test runs inside the before-post sequence, in its place.
        if (mode == TQelDataTestMode::qeltmBeforePost)
            return TQelDataTestResult::qeldtOK;
        return TestDanychDeklaracji(f, mode, message);
    };
    DeklaracjeNFZ.BeforePost = [this](TQelClientDataSet&) { BeforePost(); };
    DeklaracjeNFZ.AfterOpen = [this](TQelClientDataSet& ds) {
        UstawFormatDaty(ds, DateFormat());
        // A new list type makes the chosen carer and facility meaningless, so both go back to 0,
        // and the posting test then refuses the row until they are chosen again. While the module
        // fills a row itself, filling_ holds this back, or copied values would be wiped.
        ds.FieldByName("LISTA").SetOnChange([this](DataSetField&) {
            if (filling_ || !Editing(DeklaracjeNFZ))
                return;
            DeklaracjeNFZ.FieldByName("OPIEKUN").SetAsInteger(0);
            DeklaracjeNFZ.FieldByName("PLACOWKA").SetAsInteger(0);
        });
    };
    WykazDeklaracjiNFZ.AfterOpen = [this](TQelClientDataSet& ds) {
        UstawFormatDaty(ds, DateFormat());
        // These two formats must come after the general one, which they replace for the period
        // columns.
        ds.FieldDefByName("POCZATEK").DisplayFormat = "yyyy-mm-dd";
        ds.FieldDefByName("KONIEC").DisplayFormat = "yyyy-mm-dd";
    };

    // The field names repeat those of the declaration list on purpose: DeklaracjaZbiorczaUtworz
    // copies the personal data by matching names, so a field renamed here on its own would stay
    // empty.
    for (const char* name : {"NAZWISKO", "IMIE", "DRUGIEIMIE", "OpisZglaszajacego"})
        DeklaracjaZbiorcza.AddField(name, TFieldType::ftString, std::string(name) == "NAZWISKO" ? 30
                                                                : std::string(name) == "OpisZglaszajacego" ? 100
                                                                                                           : 20);
    DeklaracjaZbiorcza.AddField("PESEL", TFieldType::ftString, 11);
    DeklaracjaZbiorcza.AddField("PLEC", TFieldType::ftString, 1);
    DeklaracjaZbiorcza.AddField("DATAURODZENIA", TFieldType::ftDateTime);
    for (const auto& [name, size] : {std::pair{"ADRKODTERYT", 7}, std::pair{"ADRKODPOCZTOWY", 6},
                                     std::pair{"ADRMIEJSCOWOSC", 40}, std::pair{"ADRULICA", 25},
                                     std::pair{"ADRDOM", 10}, std::pair{"ADRLOKAL", 5},
                                     std::pair{"UPRAWNIENIE_PO", 8}, std::pair{"DPSLUBDOMDZIECKA", 5}})
        DeklaracjaZbiorcza.AddField(name, TFieldType::ftString, size);
    for (const char* kind : {"Lekarza", "Pielegniarki", "Poloznej", "Szkola"}) {
        DeklaracjaZbiorcza.AddField(std::string("Deklaracja") + kind + "Opis", TFieldType::ftString, 100);
        DeklaracjaZbiorcza.AddField(std::string("Deklaracja") + kind + "Data", TFieldType::ftDateTime);
    }
    DeklaracjaZbiorcza.Name = "DeklaracjaZbiorcza";
    DeklaracjaZbiorcza.CreateDataSet();
}

TdmDeklaracjeNFZ::~TdmDeklaracjeNFZ()
{
    ReleaseModule(system_, {&DeklaracjeNFZ, &WykazDeklaracjiNFZ, &RozliczoneDeklaracje, &query_, &calcQuery_, &listQuery_}, providers_);
}

void TdmDeklaracjeNFZ::Prepare(TQelClientDataSet& ds, const std::string& name, const std::string& table)
{
    ds.Name = name;
    ds.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    if (!table.empty()) {
        ds.TableName = table;
        ds.UpdateTableName = table;
    }
}

// The dataset is closed before its statement and parameters change, and the three belong together:
// the parameters must match the marks of the new text in number and order.
void TdmDeklaracjeNFZ::Reopen(TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& params)
{
    ds.Close();
    ds.CommandText = sql;
    ds.Params = params;
    ds.Open();
}

// The context may supply its own clock. Its time of day is cut off, because the callers compare
// and store whole days.
TDateTime TdmDeklaracjeNFZ::Today() const { return context_.Today ? DateOf(context_.Today()) : qel::Today(); }

std::string TdmDeklaracjeNFZ::DateFormat() const
{
    return context_.Formats ? context_.Formats->ReadAsString("Display", "DateFormat", LocaleDateFormat())
                            : LocaleDateFormat();
}

bool TdmDeklaracjeNFZ::State(const std::string& key)
{
    return DeklaracjeNFZ.GetQelDataSetCustomState().ReadAsBoolean("STAN", key, false);
}

// The same handler is given to the dataset and to its provider, so a row is calculated alike
// whether it is read through the provider or edited in the dataset. The fields are added before
// the handlers that fill them are set.
void TdmDeklaracjeNFZ::DefineCalcFields()
{
    for (const CalcDef& c : kDeclarationCalc)
        DeklaracjeNFZ.AddField(c.name, c.type, c.size, TFieldKind::fkCalculated);
    for (const CalcDef& c : kListCalc)
        WykazDeklaracjiNFZ.AddField(c.name, c.type, c.size, TFieldKind::fkCalculated);
    DeklaracjeNFZ.QelCalcMode = TQelCalcMode::qelcmOnBoth;
    WykazDeklaracjiNFZ.QelCalcMode = TQelCalcMode::qelcmOnBoth;
    DeklaracjeNFZ.OnCalcFields = [this](TQelFields& f) { CalcDeclaration(f, &calcQuery_); };
    providers_[0]->OnCalcFields = DeklaracjeNFZ.OnCalcFields;
    WykazDeklaracjiNFZ.OnCalcFields = [this](TQelFields& f) { CalcList(f, &listQuery_); };
    providers_[1]->OnCalcFields = WykazDeklaracjiNFZ.OnCalcFields;
}

void TdmDeklaracjeNFZ::CalcDeclaration(TQelFields& f, TQelClientDataSet* q)
{
    // The slots live once per thread and are bound anew for each row, so calculations on different
    // threads do not share them.
    thread_local calc::FieldSlots slots;
    const BoundSlots bound(slots, f);
    // In the state BLEDYDEKLARACJI the dearer look-ups (school, versions, product, messages) are
    // left out, and SharedFields gets no query. The carer and the facility are still read.
    const bool lookups = !StateKey(f, "STAN", "BLEDYDEKLARACJI");
    Put(f, "OpisPotwierdzen", I(f, "POBYT_UPRAWNIENIA") >= 1 ? "Istnieje potwierdzenie uprawnień do deklaracji" : "");
    const std::int64_t opiekun = I(f, "OPIEKUN");
    std::string nazwImie;
    if (opiekun > 0 && q &&
        OpenRow(*q, "SELECT nazwisko, imie, pesel, symbol FROM Osoby WHERE klucz = ?", {Variant(opiekun)})) {
        const std::string n = TrimmedText(*q, "NAZWISKO");
        const std::string i = TrimmedText(*q, "IMIE");
        nazwImie = n + " " + i;
        Put(f, "OSOBYNAZWISKO", n);
        Put(f, "OSOBYIMIE", i);
        Put(f, "OSOBYPESEL", TrimmedText(*q, "PESEL"));
        Put(f, "OSOBYSYMBOL", TrimmedText(*q, "SYMBOL"));
        q->Close();
    }
    Put(f, "OSOBYNAZWIMIE", nazwImie);
    if (const std::int64_t z = I(f, "PLACOWKA");
        z > 0 && q &&
        OpenRow(*q, "SELECT nazwa, nrjednostki, kod_oddz_nfz, poz, poz_typ FROM Zaklady WHERE klucz = ?",
                {Variant(z)})) {
        Put(f, "NAZWAZAKLADU", TrimmedText(*q, "NAZWA"));
        Put(f, "SymbolZakladu", TrimmedText(*q, "NRJEDNOSTKI"));
        Put(f, "KodTechNFZZakladu", TrimmedText(*q, "KOD_ODDZ_NFZ"));
        Put(f, "ZakladPOZ", TrimmedText(*q, "POZ"));
        Put(f, "ZakladPOZTyp", TrimmedText(*q, "POZ_TYP"));
        q->Close();
    }
    const std::int64_t pacjent = I(f, "PACJENT");
    const std::int64_t numer = I(f, "NUMER");
    const std::int64_t wersja = I(f, "WERSJA");
    if (lookups && q) {
        const std::string regon = T(f, "SZKOLA_REGON");
        std::string szkola;
        // Only a REGON of 14 characters is looked up. Address parts are joined as they are
        // present: name, town and street by commas, the house number by a space, as in "Name,
        // Town, Street 5". Otherwise the description is cleared.
        if (CharCount(regon) == 14 &&
            OpenRow(*q, "SELECT nazwa, adrmiejscowosc, adrulica, adrdom FROM Szkoly_POZ WHERE regon = ?",
                    {Variant(regon)})) {
            szkola = TrimmedText(*q, "NAZWA");
            const std::string town = TrimmedText(*q, "ADRMIEJSCOWOSC");
            const std::string street = TrimmedText(*q, "ADRULICA");
            const std::string house = TrimmedText(*q, "ADRDOM");
            if (!town.empty())
                szkola += ", " + town;
            if (!street.empty())
                szkola += ", " + street;
            if (!house.empty())
                szkola += " " + house;
            q->Close();
        }
        Put(f, "OpisSzkoly", szkola);
        // A row without a number or version yet, such as one being entered, counts as the last
        // version with none before it. One statement counts the higher and the lower versions, so
        // the database is asked once.
        bool ostatnia = true, wczesniejsze = false;
        if (numer >= 1 && wersja >= 1 &&
            OpenRow(*q,
                    "SELECT (SELECT COUNT(*) FROM DeklaracjeNFZ WHERE numer = ? AND wersja > ?) AS WYZSZE, "
                    "(SELECT COUNT(*) FROM DeklaracjeNFZ WHERE numer = ? AND wersja < ?) AS NIZSZE FROM RDB$DATABASE",
                    {Variant(numer), Variant(wersja), Variant(numer), Variant(wersja)})) {
            ostatnia = q->FieldByName("WYZSZE").AsInteger() == 0;
            wczesniejsze = q->FieldByName("NIZSZE").AsInteger() > 0;
            q->Close();
        }
        PutVariant(f, "OstatniaWersja", Variant(ostatnia));
        PutVariant(f, "SaWczesniejszeWersje", Variant(wczesniejsze));
        if (pacjent > 0) {
            // The last declaration must be the last version of its number, and no other number of
            // the same patient and list may start on the same day or later. If the version is
            // already superseded, the second query is skipped.
            bool ostatniaDekl = ostatnia;
            if (ostatnia && OpenRow(*q,
                                    "SELECT COUNT(*) AS ILE FROM DeklaracjeNFZ WHERE pacjent = ? AND lista = ? "
                                    "AND numer <> ? AND poczatek >= ?",
                                    {Variant(pacjent), Variant(T(f, "LISTA")), Variant(numer),
                                     Variant::FromDateTime(D(f, "POCZATEK"))})) {
                ostatniaDekl = q->FieldByName("ILE").AsInteger() == 0;
                q->Close();
            }
            PutVariant(f, "OstatniaDeklaracja", Variant(ostatniaDekl));
        }
        if (const std::int64_t produkt = I(f, "PRODUKT");
            produkt > 0 && OpenRow(*q, "SELECT kod_prod, nazwa_prod FROM Produkty_kontraktu WHERE klucz = ?",
                                   {Variant(produkt)})) {
            const std::string kod = TrimmedText(*q, "KOD_PROD");
            std::string opis = kod + " : ";
            // The product name may hold several lines; they are trimmed and joined with spaces to
            // fit a single line, then cut to the 300 characters of the field.
            for (const std::string& line : SplitString(q->FieldByName("NAZWA_PROD").AsString(), "\n"))
                opis += Trim(line) + " ";
            Put(f, "OpisKoduProduktu", kod);
            Put(f, "OpisProduktu", Cut(opis, 300));
            q->Close();
        }
        if (pacjent > 0 && numer > 0 && wersja > 0) {
            // The newest message of any kind sets the status, its date and the text. Without a
            // message the code stays empty and the text says that the declaration was not sent.
            std::string kod;
            TDateTime data = 0;
            if (OpenRow(*q,
                        "SELECT FIRST 1 PH.opis_komunikatu, PH.utworzono FROM HistoriaXML H "
                        "JOIN PozycjeHistoriXML PH ON PH.historiaxml = H.klucz "
                        "WHERE H.typ = 'D' AND H.pacjent = ? AND PH.deklaracja = ? AND PH.wersja_deklaracji = ? "
                        "ORDER BY PH.lp DESC",
                        {Variant(pacjent), Variant(numer), Variant(wersja)})) {
                kod = TrimmedText(*q, "OPIS_KOMUNIKATU");
                DataSetField& u = q->FieldByName("UTWORZONO");
                data = u.IsNull() ? 0 : u.AsDateTime();
                q->Close();
            }
            Put(f, "StatusNFZ", kod);
            PutDate(f, "DataStatusu", data);
            Put(f, "OpisStatusuNFZ", OpisStatusuNFZDeklaracji(kod, data, LocaleDateFormat()));
            // The verification reply is searched for separately, because the newest message found
            // above need not be of the kind "WRD". The problems therefore come from the latest
            // verification even when a later message has set another status.
            Put(f, "Problem_NFZ", Cut(ProblemyNFZDeklaracji(NewestVerificationReply(*q, pacjent, numer, wersja)), 300));
        }
    }
    // This call has to come before the lines that follow: DoWyjasnienia reads Bledna, and Opis
    // reads OpisListy, both filled there. Remarks take precedence over an erroneous period, so a
    // row with both shows "?" and not "B".
    SharedFields(f, lookups ? q : nullptr, context_.Params, Today());
    const TQelField* bledneDane = Field(f, "Bledna");
    const bool bledna = bledneDane && bledneDane->AsBoolean();
    Put(f, "DoWyjasnienia", T(f, "SAUWAGI") == "T" ? "?" : bledna ? "B" : "");
    if (lookups && q && pacjent > 0 &&
        OpenRow(*q,
                "SELECT P.ubezpieczyciel, P.adrpanstwo, U.pesel AS UPESEL, U.typdowodu AS UTYP, U.dowod AS UDOWOD "
                "FROM Pacjenci P LEFT JOIN Pacjenci U ON U.klucz = P.ubezpieczyciel WHERE P.klucz = ?",
                {Variant(pacjent)})) {
        PutVariant(f, "Ubezpieczyciel", Variant(q->FieldByName("UBEZPIECZYCIEL").AsInteger()));
        Put(f, "UbezpieczycielPesel", TrimmedText(*q, "UPESEL"));
        Put(f, "UbezpieczycielTypDowodu", TrimmedText(*q, "UTYP"));
        Put(f, "UbezpieczycielDowod", TrimmedText(*q, "UDOWOD"));
        Put(f, "AdrPanstwo", TrimmedText(*q, "ADRPANSTWO"));
        q->Close();
    }
    Put(f, "Opis", "Deklaracja nr: " + std::to_string(numer) + "; " + T(f, "OpisListy") + ": " + nazwImie);
}

void TdmDeklaracjeNFZ::CalcList(TQelFields& f, TQelClientDataSet* q)
{
    thread_local calc::FieldSlots slots;
    const BoundSlots bound(slots, f);
    Put(f, "OSOBYNAZWIMIE", T(f, "OSOBYNAZWISKO") + " " + T(f, "OSOBYIMIE"));
    Put(f, "NazwiskoImie", T(f, "NAZWISKO") + " " + T(f, "IMIE"));
    const ListState& state = listState_;
    const TDateTime urodzenie = D(f, "DATAURODZENIA");
    // Ages are worked out for the list's reference day, if it has one. Years are whole, while
    // months count the one being lived in: 3652 days give 9 years (3652 / 365.25 is just under 10)
    // and month 120, and a child on its day of birth is in month 1.
    if (state.Stan > 0) {
        const double dni = std::floor(DateOf(state.Stan) - DateOf(urodzenie));
        const int lata = static_cast<int>(dni / 365.25);
        const int miesiace = static_cast<int>(dni / 30.4375) + 1;
        PutVariant(f, "WiekLata", Variant(lata));
        PutVariant(f, "WiekMiesiace", Variant(miesiace));
        const GrupaWiekowaDeklaracji g =
            WyznaczGrupeWiekowa(lata, miesiace, state.Wiek6, state.LWiek6, state.Wiek18, state.Wiek40, state.Wiek65);
        PutVariant(f, "ZakresOd", Variant(g.Od));
        PutVariant(f, "ZakresDo", Variant(g.Do));
        Put(f, "NrGrupyWiekowej", std::to_string(g.Numer));
        Put(f, "GrupaWiekowa", g.Opis);
    }
    // Joins the declaration's codes and the patient's with a semicolon, adding it just when both
    // exist, and has them described together. The description is cut to the 1000 characters of its
    // field.
    std::string kody = T(f, "BLEDY_NFZ");
    if (const std::string pac = T(f, "Pac_bledy_NFZ"); !pac.empty())
        kody += (kody.empty() ? "" : ";") + pac;
    DeclarationChecks& checks = context_.Checks ? *context_.Checks : defaultChecks_;
    Put(f, "OpisBledowNFZ", kody.empty() ? std::string() : Cut(checks.OpisyBledowNFZ(kody, "DK", "\n"), 1000));
    // The day is taken from the list's state when set there, so that all rows of one opening are
    // judged by the same day even if midnight passes. A summary passes no query, which leaves out
    // the look-ups and limits Bledna to the row's own dates.
    SharedFields(f, state.Summary ? nullptr : q, context_.Params, state.Dzisiaj > 0 ? state.Dzisiaj : Today(),
                 &listLookUps_);
    if (state.Summary || !q)
        return;
    // Reading the problems costs a query and the parsing of a reply for each row, so it is done
    // just when the list asked for it.
    if (state.ProblemNfz)
        Put(f, "Problem_NFZ",
            Cut(ProblemyNFZDeklaracji(NewestVerificationReply(*q, I(f, "PACJENT"), I(f, "NUMER"), I(f, "WERSJA"))),
                300));
    // The telephone numbers were gathered beforehand by patient; a patient without an entry gets
    // an empty text.
    const auto telefony = listLookUps_.Telephones.find(I(f, "PACJENT"));
    Put(f, "TelefonyZWykazu", telefony != listLookUps_.Telephones.end() ? Cut(telefony->second, 25) : std::string());
}

// ------------------------------------------------------------ opening

void TdmDeklaracjeNFZ::DeklaracjeNFZOtworz(const TQelOpenDataObject& warunki, const std::string& kolejnosc)
{
    // The order is checked before the dataset is touched, so an unknown or missing column throws
    // while the previous rows are still open. At least one column is required here.
    const std::string order = KolejnoscWykazuDeklaracji(kolejnosc, "D");
    if (order.empty())
        throw Error("Brak porządku listy deklaracji");
    const DeclarationCondition c = WarunekDeklaracji(warunki, Today());
    Reopen(DeklaracjeNFZ,
           "SELECT D.* FROM DeklaracjeNFZ D" + (c.Where.empty() ? std::string() : " WHERE " + c.Where) +
               " ORDER BY " + order,
           c.Params);
    // Remembers the patient named in the conditions, or 0 when the list is not limited to one. The
    // two openings below take the patient from the first row instead, which suits them because
    // they search by number or by patient.
    pacjentDeklaracji_ = warunki.IntOf("Pacjent") > 0 ? warunki.IntOf("Pacjent") : 0;
}

void TdmDeklaracjeNFZ::DeklaracjeNFZOtworz(std::int64_t numer)
{
    // Opens all versions of one number, oldest first, so the first row is the earliest version.
    Reopen(DeklaracjeNFZ, "SELECT * FROM DeklaracjeNFZ WHERE numer = ? ORDER BY wersja", {Variant(numer)});
    DeklaracjeNFZ.First();
    pacjentDeklaracji_ = DeklaracjeNFZ.IsEmpty() ? 0 : DeklaracjeNFZ.FieldByName("PACJENT").AsInteger();
}

void TdmDeklaracjeNFZ::DeklaracjeNFZOtworz(std::int64_t pacjent, const std::string& lista, TDateTime data)
{
    // Opens the versions of one list in force at the given time. The start is compared with the
    // full time, while the end is compared with the bare day, so a declaration still counts on its
    // last day at any hour.
    Reopen(DeklaracjeNFZ,
           std::string("SELECT D.* FROM DeklaracjeNFZ D WHERE D.pacjent = ? AND D.lista = ? AND D.poczatek <= ? "
                       "AND (") + kOpenEnd + " OR D.koniec >= ?) ORDER BY D.wersja",
           {Variant(pacjent), Variant(lista), Variant::FromDateTime(data), Variant::FromDateTime(DateOf(data))});
    DeklaracjeNFZ.First();
    pacjentDeklaracji_ = DeklaracjeNFZ.IsEmpty() ? 0 : DeklaracjeNFZ.FieldByName("PACJENT").AsInteger();
}

void TdmDeklaracjeNFZ::RozliczoneDeklaracjeOtworz(const TQelOpenDataObject& warunki, const std::string& kolejnosc)
{
    // Named values only, each bound; the order from known columns.
    DeclarationCondition c;
    for (const auto& [name, column] :
         {std::pair{"Deklaracja", "R.deklaracja"}, std::pair{"WersjaDeklaracji", "R.wersja_deklaracji"},
          std::pair{"Pacjent", "R.pacjent"}, std::pair{"UmowaNFZ", "R.umowa_nfz"}, std::pair{"Miesiac", "R.miesiac"},
          std::pair{"SzablonRachunku", "R.szablon_rachunku"}, std::pair{"Produkt", "R.produkt"}})
        if (const std::int64_t v = warunki.IntOf(name); v > 0) {
            And(c, std::string(column) + " = ?");
            c.Params.emplace_back(v);
        }
    // Names that are unknown or not positive add nothing, so a condition object without a usable
    // key would select the whole table; that is refused. The order, unlike in the declaration
    // opening, may be left empty.
    if (c.Where.empty())
        throw Error("Brak warunku listy rozliczonych deklaracji");
    const std::string order = KolejnoscWykazuDeklaracji(kolejnosc, "R");
    Reopen(RozliczoneDeklaracje,
           "SELECT R.* FROM Rozliczenia_deklaracji R WHERE " + c.Where + (order.empty() ? "" : " ORDER BY " + order),
           c.Params);
}

void TdmDeklaracjeNFZ::DeklaracjeNFZWyczysc()
{
    if (DeklaracjeNFZ.Active())
        DeklaracjeNFZ.Close();
    pacjentDeklaracji_ = 0;
}

void TdmDeklaracjeNFZ::WykazDeklaracjiNFZZamknij()
{
    if (WykazDeklaracjiNFZ.Active())
        WykazDeklaracjiNFZ.Close();
}

// ------------------------------------------------------------ changes

void TdmDeklaracjeNFZ::DeklaracjeNFZNowa(TQelClientDataSet& pacjenci, int typListy)
{
    // Appending needs an open dataset. When none is open it is opened for an empty list type and
    // day 0, which serves to get the columns without loading the patient's declarations.
    if (!DeklaracjeNFZ.Active())
        DeklaracjeNFZOtworz(pacjenci.FieldByName("KLUCZ").AsInteger(), "", 0);
    const std::int64_t numer = query_.QuickExecSQL("SELECT KLUCZ FROM DAJ_DEKLARACJENFZ", "KLUCZ")->AsInteger();
    query_.Close();
    // Calculation and the reaction to a changed LISTA are held back while the fields are filled
    // one by one. Both have to be switched on again on the normal path and on the failing one, or
    // the dataset would stay without calculated fields.
    DeklaracjeNFZ.QelCalculateDisable();
    filling_ = true;
    try {
        DeklaracjeNFZ.Append();
        DeklaracjeNFZ.FieldByName("PACJENT").SetAsInteger(pacjenci.FieldByName("KLUCZ").AsInteger());
        // Types 0 and 1 both give "L". A type above 4 leaves the list empty, and the posting test
        // then refuses the row until one is chosen.
        const char* lista = typListy == 0 || typListy == 1 ? "L"
                            : typListy == 2               ? "P"
                            : typListy == 3               ? "O"
                            : typListy == 4               ? "S"
                                                          : "";
        DeklaracjeNFZ.FieldByName("LISTA").SetAsString(lista);
        DeklaracjeNFZ.FieldByName("NUMER").SetAsInteger(numer);
        DeklaracjeNFZ.FieldByName("WERSJA").SetAsInteger(1);
        DeklaracjeNFZ.FieldByName("POCZATEK").SetAsDateTime(Today());
        DeklaracjeNFZ.FieldByName("PRODUKT").SetAsInteger(0);
        DeklaracjeNFZ.FieldByName("PODTYP").SetAsString(std::string(lista) == "S" ? "U" : "N");
        PacjenciDoDeklaracji(pacjenci);
        // These lists carry neither an entitlement nor a reporting person, so the values just
        // copied from the patient are taken out again; the order after PacjenciDoDeklaracji is
        // therefore needed. DeklaracjeNFZZapisz clears the first two once more at saving, as the
        // list may have changed since.
        if (std::string(lista) == "O" || std::string(lista) == "S") {
            DeklaracjeNFZ.FieldByName("UPRAWNIENIE_PO").SetAsString("");
            DeklaracjeNFZ.FieldByName("DPSLUBDOMDZIECKA").SetAsString("");
            DeklaracjeNFZ.FieldByName("ZGLASZAJACY").Clear();
        }
    } catch (...) {
        filling_ = false;
        DeklaracjeNFZ.QelCalculateEnable();
        throw;
    }
    filling_ = false;
    DeklaracjeNFZ.QelCalculateEnable();
    DeklaracjeNFZ.FieldByName("OPIEKUN").SetAsInteger(0);
}

// Copies the patient's present data into the row being edited, so the dataset must already be in
// an editing state. The declaration keeps its own copy, which NieaktualneDaneOsobowe later
// compares with the patient.
void TdmDeklaracjeNFZ::PacjenciDoDeklaracji(TQelClientDataSet& p)
{
    auto copy = [&](const char* to, const char* from) {
        DeklaracjeNFZ.FieldByName(to).SetValue(p.FieldByName(from).Value());
    };
    copy("NAZWISKO", "NAZWISKO");
    copy("IMIE", "IMIE");
    copy("DRUGIEIMIE", "DRUGIEIMIE");
    // A patient without a PESEL is stored with eleven zeros, and one without a sex with "N", so
    // neither column is left blank in the declaration.
    const std::string pesel = Trim(FieldText(p, "PESEL"));
    DeklaracjeNFZ.FieldByName("PESEL").SetAsString(pesel.empty() ? "00000000000" : pesel);
    const std::string plec = Trim(FieldText(p, "PLEC"));
    DeklaracjeNFZ.FieldByName("PLEC").SetAsString(plec.empty() ? "N" : plec);
    copy("DATAURODZENIA", "DATAURODZENIA");
    AdresyDoDeklaracji(p);
    copy("UPRAWNIENIE_PO", "UPRAWNIENIE_PO");
    copy("DPSLUBDOMDZIECKA", "DPSLUBDOMDZIECKA");
    // The column is optional in the patient dataset: where it is absent, the declaration's value
    // stays as it is. The columns copied above are required.
    if (DataSetField* z = p.FindField("ZGLASZAJACY"))
        DeklaracjeNFZ.FieldByName("ZGLASZAJACY").SetValue(z->Value());
}

namespace {
constexpr const char* kAddress[] = {"KODTERYT", "KODPOCZTOWY", "MIEJSCOWOSC", "ULICA", "DOM", "LOKAL"};
}

void TdmDeklaracjeNFZ::AdresyDoDeklaracji(TQelClientDataSet& p)
{
    // The second address, with the prefix MSZ, is taken when it has both a town and a house
    // number, or when a country is entered. All six parts then come from the same address; the two
    // are not mixed part by part.
    const bool residence = (!Trim(FieldText(p, "MSZMIEJSCOWOSC")).empty() && !Trim(FieldText(p, "MSZDOM")).empty()) ||
                           !Trim(FieldText(p, "ADRPANSTWO")).empty();
    for (const char* part : kAddress)
        DeklaracjeNFZ.FieldByName(std::string("ADR") + part)
            .SetValue(p.FieldByName(std::string(residence ? "MSZ" : "ADR") + part).Value());
}

bool TdmDeklaracjeNFZ::ZmianyAdresyDoDeklaracji(TQelClientDataSet& p)
{
    const bool residence = !Trim(FieldText(p, "MSZMIEJSCOWOSC")).empty() && !Trim(FieldText(p, "MSZDOM")).empty();
    for (const char* part : kAddress)
        if (DeklaracjeNFZ.FieldByName(std::string("ADR") + part).AsString() !=
            p.FieldByName(std::string(residence ? "MSZ" : "ADR") + part).AsString())
            return true;
    return false;
}

// Runs before each post in two steps: it stores the error codes with the time of checking, then
// tests the data. Each step has its own states that switch it off, so an import still gets its
// codes but skips the test.
void TdmDeklaracjeNFZ::BeforePost()
{
    TQelClientDataSet& d = DeklaracjeNFZ;
    const TDateTime koniec = DateValue(d.FieldByName("KONIEC"));
    if (!State("BLEDYDEKLARACJI")) {
        const TDateTime today = Today();
        // A declaration that has already ended is checked as of its last day, others as of today:
        // with an end on day 90 and today day 100, the reference is 90; with an end on day 120 it
        // is 100.
        const TDateTime ref = koniec > 0 && koniec < today ? koniec : today;
        std::string kody;
        // Without an open patient row the codes are stored empty and the time of checking is set
        // all the same. The stamp lies 5 seconds after the current time, as 5 / 86400 is a
        // fraction of a day.
        if (Pacjenci && Pacjenci->Active() && !Pacjenci->IsEmpty()) {
            TQelFields fields;
            d.CopyCurrentRecord(fields);
            kody = (context_.Checks ? *context_.Checks : defaultChecks_).TestNFZDeklaracji(*Pacjenci, fields, ref);
        }
        d.FieldByName("BLEDY_NFZ").SetAsString(Cut(kody, 100));
        d.FieldByName("SPRAWDZONO_NFZ").SetAsDateTime(Now() + 5.0 / 86400.0);
    }
    // Rows with an end date skip the test, which lets DeklaracjeNFZWersjaPlus close an old version
    // whose data would no longer pass. The mark for remarks is also updated just for open rows.
    if (!State("IMPORT") && !State("PRZETWARZANIE") && koniec == 0) {
        TQelFields fields;
        d.CopyCurrentRecord(fields);
        std::string message;
        if (TestDanychDeklaracji(fields, TQelDataTestMode::qeltmBeforePost, message) != TQelDataTestResult::qeldtOK)
            throw Error(message);
        std::string uwagi;
        // Remarks made up of spaces and line breaks count as none and clear the mark. Any real
        // text sets "T", which CalcDeclaration turns into the "?" of DoWyjasnienia.
        for (const std::string& line : SplitString(d.FieldByName("UWAGI").AsString(), "\n"))
            uwagi += Trim(line) + " ";
        if (Trim(uwagi).empty())
            d.FieldByName("SAUWAGI").Clear();
        else
            d.FieldByName("SAUWAGI").SetAsString("T");
    }
}

// Stops at the first fault and returns its text in message, so the order of the tests decides what
// the user sees first. Zero stands for a missing key, class or date, because the readers turn null
// into 0.
TQelDataTestResult TdmDeklaracjeNFZ::TestDanychDeklaracji(TQelFields& f, TQelDataTestMode mode, std::string& message)
{
    if (mode != TQelDataTestMode::qeltmBeforePost)
        return TQelDataTestResult::qeldtOK;
    auto refuse = [&](const char* text) {
        message = text;
        return TQelDataTestResult::qeldtAbort;
    };
    if (I(f, "OPIEKUN") == 0)
        return refuse("Brak opiekuna w deklaracji");
    if (I(f, "PLACOWKA") == 0)
        return refuse("Brak placówki");
    const std::string lista = T(f, "LISTA");
    if (lista.empty())
        return refuse("Brak typu deklaracji");
    const TDateTime poczatek = D(f, "POCZATEK");
    if (poczatek == 0)
        return refuse("Brak daty początku obowiązywania deklaracji");
    if (lista == "S" && (T(f, "SZKOLA_REGON").empty() || T(f, "SZKOLA_TYP").empty() ||
                         T(f, "SZKOLA_TYP_PLAT").empty() || I(f, "SZKOLA_KLASA") == 0))
        return refuse("Brak pełnych danych do deklaracji dla medycyny szkolnej");
    // The tested row has no end, as BeforePost calls this for such rows only, so another
    // declaration collides if it starts on or after this start, is open, or ends on or after it.
    // Comparing by numer leaves the other versions of the same declaration out; they follow each
    // other by design.
    query_.QuickExecSQL(std::string("SELECT COUNT(*) AS ILE FROM DeklaracjeNFZ D WHERE D.pacjent = ? AND D.lista = ? "
                                    "AND D.numer <> ? AND (D.poczatek >= ? OR ") +
                            kOpenEnd + " OR D.koniec >= ?)",
                        {}, {Variant(I(f, "PACJENT")), Variant(lista), Variant(I(f, "NUMER")),
                             Variant::FromDateTime(poczatek), Variant::FromDateTime(poczatek)});
    const bool overlap = query_.FieldByName("ILE").AsInteger() > 0;
    query_.Close();
    if (overlap)
        return refuse("Nałożenie okresu ważności z inną deklaracją");
    return TQelDataTestResult::qeldtOK;
}

// Sends the posted row to the database and then adjusts the version before it: version 3 starting
// on day 100 gives version 2 the end 99. Version 1 has no predecessor. The callers run this inside
// a transaction, so the two writes stand or fall together.
void TdmDeklaracjeNFZ::ApplyDeclaration()
{
    // The saved version ends its predecessor the day before it starts.
    const std::int64_t numer = DeklaracjeNFZ.FieldByName("NUMER").AsInteger();
    const std::int64_t wersja = DeklaracjeNFZ.FieldByName("WERSJA").AsInteger();
    const TDateTime poczatek = DateValue(DeklaracjeNFZ.FieldByName("POCZATEK"));
    if (DeklaracjeNFZ.ChangeCount() > 0)
        DeklaracjeNFZ.ApplyUpdates(0);
    if (wersja > 1)
        query_.QuickExecSQL("UPDATE DeklaracjeNFZ SET koniec = ? WHERE numer = ? AND wersja = ?", {},
                            {Variant::FromDateTime(DateOf(poczatek) - 1), Variant(numer), Variant(wersja - 1)});
}

// The pair of zeros stands for no other declaration to close.
void TdmDeklaracjeNFZ::DeklaracjeNFZZapisz() { DeklaracjeNFZZapisz({0, 0}); }

// Saves the edited row and, if zamknij names one, ends another declaration on the day before.
// Nothing happens when the row is not being edited. The pair is meant to be the result of
// InnaOtwartaDeklaracja, whose {0, 0} for none can be passed on as it is.
void TdmDeklaracjeNFZ::DeklaracjeNFZZapisz(std::pair<std::int64_t, std::int64_t> zamknij)
{
    if (!Editing(DeklaracjeNFZ))
        return;
    const std::string lista = FieldText(DeklaracjeNFZ, "LISTA");
    if (lista == "O" || lista == "S") {
        DeklaracjeNFZ.FieldByName("UPRAWNIENIE_PO").SetAsString("");
        DeklaracjeNFZ.FieldByName("DPSLUBDOMDZIECKA").SetAsString("");
    }
    const TDateTime poczatek = DateValue(DeklaracjeNFZ.FieldByName("POCZATEK"));
    // The other declaration ends first, so that the row's own checks at post
    // see it closed; both or neither are written.
    DeklaracjeNFZ.SaveOrKeepEditing([&] {
        system_.RunTransaction([&] {
            // The end becomes the day before the new start, which is just enough for the data
            // test: with a start on day 100 the other row ends on 99, and 99 >= 100 no longer
            // counts as an overlap.
            if (zamknij.first > 0)
                query_.QuickExecSQL("UPDATE DeklaracjeNFZ SET koniec = ? WHERE numer = ? AND wersja = ?", {},
                                    {Variant::FromDateTime(DateOf(poczatek) - 1), Variant(zamknij.first),
                                     Variant(zamknij.second)});
            DeklaracjeNFZ.Post();
            ApplyDeclaration();
        });
    });
    // The change log is dropped after the transaction has succeeded. Done earlier, a failed commit
    // would leave changes that the dataset takes for saved.
    DeklaracjeNFZ.MergeChangeLog();
}

// Looks for an open declaration of the same patient and list other than the current row, another
// version of the same number included. If there are several, the lowest number and version is
// returned; if there is none, both parts are 0.
std::pair<std::int64_t, std::int64_t> TdmDeklaracjeNFZ::InnaOtwartaDeklaracja()
{
    TQelClientDataSet& d = DeklaracjeNFZ;
    std::pair<std::int64_t, std::int64_t> inna{0, 0};
    if (OpenRow(query_,
                std::string("SELECT FIRST 1 D.numer, D.wersja FROM DeklaracjeNFZ D WHERE D.pacjent = ? AND D.lista = ? "
                            "AND ") + kOpenEnd + " AND NOT (D.numer = ? AND D.wersja = ?) ORDER BY D.numer, D.wersja",
                {Variant(d.FieldByName("PACJENT").AsInteger()), Variant(FieldText(d, "LISTA")),
                 Variant(d.FieldByName("NUMER").AsInteger()), Variant(d.FieldByName("WERSJA").AsInteger())})) {
        inna = {query_.FieldByName("NUMER").AsInteger(), query_.FieldByName("WERSJA").AsInteger()};
        query_.Close();
    }
    return inna;
}

bool TdmDeklaracjeNFZ::NieaktualneDaneOsobowe(TQelClientDataSet& p)
{
    TQelClientDataSet& d = DeklaracjeNFZ;
    // With either dataset closed or empty there is nothing to compare, so the data count as up to
    // date. Otherwise a changed address, a missing or different birth date, or a different PESEL
    // makes them outdated.
    if (!d.Active() || d.IsEmpty() || !p.Active() || p.IsEmpty())
        return false;
    if (ZmianyAdresyDoDeklaracji(p))
        return true;
    const TDateTime urodzony = DateValue(d.FieldByName("DATAURODZENIA"));
    if (urodzony == 0 || DateOf(urodzony) != DateOf(DateValue(p.FieldByName("DATAURODZENIA"))))
        return true;
    const std::string pesel = Trim(FieldText(p, "PESEL"));
    // An empty PESEL in the patient's data is not a difference, because PacjenciDoDeklaracji
    // stores zeros in its place and the comparison would otherwise report such a patient each
    // time.
    return !pesel.empty() && pesel != Trim(FieldText(d, "PESEL"));
}

// Starts editing by itself and saves at once, so the before-post sequence runs and may refuse the
// row.
void TdmDeklaracjeNFZ::UzupelnijDaneOsobowe(TQelClientDataSet& p)
{
    TQelClientDataSet& d = DeklaracjeNFZ;
    d.Edit();
    AdresyDoDeklaracji(p);
    d.FieldByName("DATAURODZENIA").SetValue(p.FieldByName("DATAURODZENIA").Value());
    d.FieldByName("PESEL").SetValue(p.FieldByName("PESEL").Value());
    DeklaracjeNFZZapisz();
}

// A facility whose aktywny is null counts as active; without the explicit test the comparison with
// null would drop it. An empty type returns an empty list without asking the database.
std::vector<std::pair<std::int64_t, std::string>> TdmDeklaracjeNFZ::PlacowkiPOZ(const std::string& typ)
{
    std::vector<std::pair<std::int64_t, std::string>> placowki;
    if (typ.empty())
        return placowki;
    query_.QuickExecSQL("SELECT klucz, nazwa FROM Zaklady WHERE (aktywny IS NULL OR aktywny <> ?) AND poz = ? "
                        "AND poz_typ = ? ORDER BY nazwa, klucz",
                        {}, {Variant("N"), Variant("T"), Variant(typ)});
    for (query_.First(); !query_.Eof(); query_.Next())
        placowki.emplace_back(query_.FieldByName("KLUCZ").AsInteger(), Trim(query_.FieldByName("NAZWA").AsString()));
    query_.Close();
    return placowki;
}

// Offers a facility just when there is no choice to make: exactly one gives its key, none or
// several give 0. DISTINCT is needed so that a person employed twice in the same facility does not
// look like two. Facilities without a unit number are passed over.
std::int64_t TdmDeklaracjeNFZ::JedynaPlacowkaPOZOsoby(std::int64_t osoba)
{
    query_.QuickExecSQL("SELECT DISTINCT Z.klucz FROM Pracownicy P JOIN Zaklady Z ON Z.klucz = P.gdzie "
                        "WHERE P.osoba = ? AND P.typ = ? AND Z.poz = ? AND Z.nrjednostki IS NOT NULL "
                        "AND TRIM(Z.nrjednostki) <> ''",
                        {}, {Variant(osoba), Variant("Z"), Variant("T")});
    std::int64_t jedyna = 0;
    int ile = 0;
    for (query_.First(); !query_.Eof(); query_.Next()) {
        jedyna = query_.FieldByName("KLUCZ").AsInteger();
        ++ile;
    }
    query_.Close();
    return ile == 1 ? jedyna : 0;
}

// Fills the school and its facility into the row being edited, without posting it. A school that
// is not found leaves the row as it was. LISTA should be set before this call, since changing it
// afterwards resets the facility.
void TdmDeklaracjeNFZ::SzkolaDoDeklaracji(std::int64_t szkola)
{
    if (!OpenRow(query_,
                 "SELECT placowka, regon, szkola_typ, szkola_typ_plat, szkola_prof_fluor FROM Szkoly_POZ "
                 "WHERE klucz = ?",
                 {Variant(szkola)}))
        return;
    TQelClientDataSet& d = DeklaracjeNFZ;
    d.FieldByName("PLACOWKA").SetValue(query_.FieldByName("PLACOWKA").Value());
    d.FieldByName("SZKOLA_REGON").SetAsString(Trim(FieldText(query_, "REGON")));
    d.FieldByName("SZKOLA_TYP").SetAsString(Trim(FieldText(query_, "SZKOLA_TYP")));
    d.FieldByName("SZKOLA_TYP_PLAT").SetAsString(Trim(FieldText(query_, "SZKOLA_TYP_PLAT")));
    d.FieldByName("SZKOLA_PROF_FLUOR").SetAsString(Trim(FieldText(query_, "SZKOLA_PROF_FLUOR")));
    query_.Close();
}

// Checks the current declaration afresh without storing anything, and returns readable
// descriptions of the patient's and the declaration's codes. Pacjenci must point to an open
// dataset with a row; otherwise the result is empty, the same as when no errors are found.
std::string TdmDeklaracjeNFZ::BledyDeklaracji()
{
    TQelClientDataSet& d = DeklaracjeNFZ;
    if (!d.Active() || d.IsEmpty() || !Pacjenci || !Pacjenci->Active() || Pacjenci->IsEmpty())
        return {};
    const TDateTime today = Today();
    const TDateTime koniec = DateValue(d.FieldByName("KONIEC"));
    TQelFields fields;
    d.CopyCurrentRecord(fields);
    DeclarationChecks& checks = context_.Checks ? *context_.Checks : defaultChecks_;
    // The patient's own codes, then the declaration's.
    std::string kody = checks.TestNFZPacjenta(*Pacjenci);
    // Uses the same reference day as BeforePost, so codes shown here agree with those stored at
    // saving as long as the data and the day are the same.
    if (const std::string dk = checks.TestNFZDeklaracji(*Pacjenci, fields, koniec > 0 && koniec < today ? koniec : today);
        !dk.empty())
        kody += (kody.empty() ? "" : ";") + dk;
    return kody.empty() ? std::string() : checks.OpisyBledowNFZ(kody, "DK", "\n");
}

bool TdmDeklaracjeNFZ::PozytywneEWUS(std::int64_t pacjent, TDateTime dzien)
{
    const bool jest = OpenRow(query_,
                              "SELECT FIRST 1 pacjent FROM ODPOWIEDZI_EWUS WHERE pacjent = ? AND test_cwu = ? "
                              "AND data_cwu <= ?",
                              {Variant(pacjent), Variant("11"), Variant::FromDateTime(DateOf(dzien))});
    if (jest)
        query_.Close();
    return jest;
}

void TdmDeklaracjeNFZ::DeklaracjeNFZAnuluj()
{
    if (Editing(DeklaracjeNFZ))
        DeklaracjeNFZ.Cancel();
}

void TdmDeklaracjeNFZ::DeklaracjeNFZUsun()
{
    // The keys are read before the deletion, since afterwards the dataset stands on another row or
    // on none.
    const std::int64_t numer = DeklaracjeNFZ.FieldByName("NUMER").AsInteger();
    const std::int64_t wersja = DeklaracjeNFZ.FieldByName("WERSJA").AsInteger();
    try {
        // The deleted version reopens its predecessor, in one transaction.
        system_.RunTransaction([&] {
            DeklaracjeNFZ.Delete();
            DeklaracjeNFZ.ApplyUpdates(0);
            // Removing version 3 clears the end of version 2, which thereby becomes the open one
            // again. The previous end is not restored, as versions get theirs from the one that
            // follows.
            if (wersja > 1)
                query_.QuickExecSQL("UPDATE DeklaracjeNFZ SET koniec = NULL WHERE numer = ? AND wersja = ?", {},
                                    {Variant(numer), Variant(wersja - 1)});
        });
    } catch (...) {
        // After a failure the deleted row has to come back into the dataset, because the
        // transaction has left it in the database.
        DeklaracjeNFZ.CancelUpdates();
        throw;
    }
    DeklaracjeNFZ.MergeChangeLog();
}

// Closes the current version yesterday and adds a copy with the next version number starting
// today, carrying the patient's present data. The statement and its parameters are kept first,
// because a failure may require reading the rows again.
void TdmDeklaracjeNFZ::DeklaracjeNFZWersjaPlus(TQelClientDataSet& pacjenci)
{
    const std::string sql = DeklaracjeNFZ.CommandText;
    const std::vector<Variant> params = DeklaracjeNFZ.Params;
    const std::int64_t numer = DeklaracjeNFZ.FieldByName("NUMER").AsInteger();
    const std::int64_t wersja = DeklaracjeNFZ.FieldByName("WERSJA").AsInteger();
    try {
        // Both rows or neither.
        system_.RunTransaction([&] {
            DeklaracjeNFZ.Edit();
            DeklaracjeNFZ.FieldByName("KONIEC").SetAsDateTime(Today() - 1);
            DeklaracjeNFZ.Post();
            ApplyDeclaration();
            // The closed row has been written, so its change is merged now; left in the log, it
            // would be sent a second time with the new version. This also means that CancelUpdates
            // alone could not bring the old end back if a later step fails.
            DeklaracjeNFZ.MergeChangeLog();
            query_.QuickExecSQL("SELECT * FROM DeklaracjeNFZ WHERE numer = ? AND wersja = ?", {},
                                {Variant(numer), Variant(wersja)});
            std::vector<std::pair<std::string, Variant>> stored;
            for (int i = 0; i < query_.FieldCount(); ++i)
                stored.emplace_back(query_.Fields(i).FieldName(), query_.Fields(i).Value());
            query_.Close();
            // The columns are copied in the order the table gives them. Without this flag, a LISTA
            // copied after OPIEKUN or PLACOWKA would set those back to 0.
            filling_ = true;
            try {
                DeklaracjeNFZ.Append();
                // Copies stored columns that have a value and leaves the marks of who created and
                // changed the row and when, so the new version does not inherit them from the old
                // one.
                for (const auto& [name, value] : stored)
                    if (DataSetField* f = DeklaracjeNFZ.FindField(name);
                        f && f->FieldKind() == TFieldKind::fkData && !value.IsNull() &&
                        name != "UTWORZYL" && name != "UTWORZONO" && name != "ZMIENIAL" && name != "ZMIENIANO")
                        f->SetValue(value);
                // These lines must follow the copying, which has brought in the old number of the
                // version, its start and the end just set to yesterday. The patient's data come
                // last and replace the copied ones.
                DeklaracjeNFZ.FieldByName("WERSJA").SetAsInteger(wersja + 1);
                DeklaracjeNFZ.FieldByName("POCZATEK").SetAsDateTime(Today());
                DeklaracjeNFZ.FieldByName("KONIEC").Clear();
                PacjenciDoDeklaracji(pacjenci);
            } catch (...) {
                filling_ = false;
                throw;
            }
            filling_ = false;
            // The new row has no end, so this post runs the full data test. A refusal throws and
            // undoes the closing of the old version as well.
            DeklaracjeNFZ.Post();
            ApplyDeclaration();
        });
    } catch (...) {
        // The screen shows what the database holds.
        if (Editing(DeklaracjeNFZ))
            DeklaracjeNFZ.Cancel();
        DeklaracjeNFZ.CancelUpdates();
        // The rows are read again just when no write transaction remains open, that is, when the
        // rollback is complete; then the dataset returns to the version it stood on. If an
        // enclosing transaction is still running, its owner decides what becomes of the data.
        if (!system_.WriteTransactionOpen()) {
            Reopen(DeklaracjeNFZ, sql, params);
            DeklaracjeNFZ.Locate("NUMER;WERSJA", {Variant(numer), Variant(wersja)});
        }
        throw;
    }
    DeklaracjeNFZ.MergeChangeLog();
}

// ------------------------------------------------------------ collective declaration

void TdmDeklaracjeNFZ::DeklaracjaZbiorczaUtworz(const TQelOpenDataObject& warunki)
{
    // Builds one row that sums up a patient's declarations, from the list opened here. The
    // conditions should select a single patient, because the personal data are taken from the
    // first row only.
    WykazDeklaracjiNFZOtworz(warunki);
    DeklaracjaZbiorcza.EmptyDataSet();
    bool first = true;
    for (WykazDeklaracjiNFZ.First(); !WykazDeklaracjiNFZ.Eof(); WykazDeklaracjiNFZ.Next()) {
        if (first) {
            DeklaracjaZbiorcza.Append();
            for (int i = 0; i < DeklaracjaZbiorcza.FieldCount(); ++i) {
                DataSetField& target = DeklaracjaZbiorcza.Fields(i);
                // Copies by field name whatever the list has with a value; fields the list does
                // not know, such as the descriptions per kind, stay empty until a row of that kind
                // is met.
                if (DataSetField* source = WykazDeklaracjiNFZ.FindField(target.FieldName());
                    source && !source->IsNull())
                    target.SetValue(source->Value());
            }
            first = false;
        }
        const std::string lista = Trim(FieldText(WykazDeklaracjiNFZ, "LISTA"));
        // Only the midwife's list counts as the midwife's declaration.
        const char* kind = lista == "L" ? "Lekarza" : lista == "P" ? "Pielegniarki" : lista == "O" ? "Poloznej" : nullptr;
        // Rows of other lists are skipped after the personal data were taken, so a school
        // declaration may supply the name and address but none of the fields below. If one list
        // occurs twice, the later row replaces the earlier.
        if (!kind)
            continue;
        DeklaracjaZbiorcza.FieldByName(std::string("Deklaracja") + kind + "Opis")
            .SetAsString(Trim(FieldText(WykazDeklaracjiNFZ, "OSOBYNAZWIMIE")));
        DeklaracjaZbiorcza.FieldByName(std::string("Deklaracja") + kind + "Data")
            .SetValue(WykazDeklaracjiNFZ.FieldByName("POCZATEK").Value());
        DeklaracjaZbiorcza.FieldByName("OpisZglaszajacego").SetAsString(FieldText(WykazDeklaracjiNFZ, "OpisZglaszajacego"));
    }
    // With no declarations found nothing was appended, so there is nothing to post and the dataset
    // stays empty.
    if (!first)
        DeklaracjaZbiorcza.Post();
}

} // namespace qel
