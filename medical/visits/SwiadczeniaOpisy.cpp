// Where a service stands in the NFZ reporting cycle: the status and error
// texts of a service record and of the service list, and the list of
// services chosen for NFZ reporting.
#include "dSwiadczeniaPacjenta.h"
#include "QelNiedostepne.h"
#include "QelNiedostepne.h"

#include "PodmiotyNazwy.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFields.h"
#include "QelOpenData.h"
#include "QelNumbers.h"
#include "QelText.h"
#include "QelXmlBinding.h"
#include "RegisterSupport.h"
#include "SprawdzeniaNFZ.h"
#include "SymboleDokumentow.h"

#include <algorithm>
#include <optional>

namespace qel {

namespace {

// The first row of a look-up, closed again; nothing when none.
std::optional<std::vector<Variant>> PierwszyWiersz(TQelClientDataSet& q, const std::string& sql,
                                                   const std::vector<Variant>& params)
{
    // The caller supplies the query component, here calcQuery_ throughout, so a look-up ends
    // whatever result that component held. Never call this while still reading rows from the same
    // query.
    q.QuickExecSQL(sql, {}, params);
    std::optional<std::vector<Variant>> row;
    // A missing row and a row of NULLs stay apart: no row gives an empty optional, while a NULL
    // column is a null Variant inside the vector. Callers test the optional before they index it.
    if (!q.IsEmpty()) {
        row.emplace();
        for (int i = 0; i < q.FieldCount(); ++i)
            row->push_back(q.Fields(i).Value());
    }
    // The values were copied into row before the close, so the result outlives the query and the
    // next look-up can reuse the component at once.
    q.Close();
    return row;
}

// NULL and blank text both become "", so callers need only one test for "nothing entered".
std::string TextOfValue(const Variant& v)
{
    return v.IsNull() ? std::string() : Trim(v.AsString());
}

// Writes a calculated field only where the current data set defines it and it may be calculated
// now; otherwise nothing happens. That lets the same calculation code serve data sets with
// different sets of fields.
void SetText(TQelFields& f, const char* name, const std::string& value)
{
    if (TQelField* field = f.FindField(name); field && f.CanCalculate(name))
        field->SetAsString(value);
}

// Asked before a block of look-ups, so that no query runs for fields the data set doesn't have.
// Blocks that fill several fields test them with "or", and SetText then skips the absent ones.
bool Calculable(TQelFields& f, const char* name)
{
    return f.FindField(name) && f.CanCalculate(name);
}

// The product of a service is kept as text; "0" and blanks mean none.
bool JestProdukt(const std::string& produkt)
{
    return !produkt.empty() && produkt != "0";
}

// Expects a trimmed code. An empty code is a state of its own, "Nierozliczone", whereas an unknown
// code falls through to an empty text.
std::string OpisStatusu(const std::string& status)
{
    if (status.empty())
        return "Nierozliczone";
    if (status == "WS")
        return "Wysłane sprawozdanie I fazy";
    if (status == "PS")
        return "Potwierdzone sprawozdanie I fazy";
    if (status == "WR")
        return "Wysłane rozliczenie II fazy";
    if (status == "PR")
        return "Potwierdzone rozliczenie II fazy";
    return {};
}

// Depth-first walk over the elements of a parsed answer.
template <class Visit>
bool Walk(TXMLNode* node, Visit&& visit)
{
    // A document without a root element and a look-up that found no node both arrive here as null,
    // and count as "not found".
    if (!node)
        return false;
    // The visitor sees a parent before its children, and its true ends the whole walk, so the
    // first match in document order wins.
    if (visit(node))
        return true;
    for (TXMLNode* child : node->ChildElements())
        if (Walk(child, visit))
            return true;
    return false;
}

// Looks at the node and its whole subtree, under whatever attribute name. The entire trimmed value
// must be equal, so key 12 doesn't match an attribute holding 123.
bool HasAttributeValue(TXMLNode* node, const std::string& value)
{
    return Walk(node, [&](TXMLNode* n) {
        for (const std::string& name : n->AttributeNames())
            if (Trim(n->GetAttribute(name)) == value)
                return true;
        return false;
    });
}

// Text of the first "problem" element at or below the node. The walk stops there even when that
// element has no "opis", so the result can be empty although a problem exists.
std::string OpisProblemu(TXMLNode* within)
{
    std::string opis;
    Walk(within, [&](TXMLNode* n) {
        if (n->LocalName() != "problem")
            return false;
        opis = n->HasAttribute("opis") ? n->GetAttribute("opis") : std::string();
        return true;
    });
    return opis;
}

} // namespace

// The problem NFZ named for this service in the answer to its current
// position: first the confirmation of this very position (the one naming the
// service's key), else the first problem of the whole answer. The answer is
// parsed (no entities, no network), not searched as text.
std::string TdmSwiadczeniaPacjenta::OpisBleduNFZ(TQelFields& f)
{
    const std::int64_t historia = f.IntOf("HISTORIAXML"), lp = f.IntOf("LP_AKTUALNE");
    // Without a history key and a position number the service has no current answer, so neither
    // the database nor the parser is used.
    if (historia <= 0 || lp <= 0)
        return {};
    const auto row = PierwszyWiersz(
        calcQuery_, "SELECT XML FROM POZYCJEHISTORIXML WHERE HISTORIAXML = ? AND LP = ? AND POPRAWNOSC = 'N'",
        {Variant(historia), Variant(lp)});
    // The POPRAWNOSC = 'N' condition means that a position not marked as incorrect also ends here,
    // with no error text.
    if (!row || (*row)[0].IsNull())
        return {};
    const std::string xml = (*row)[0].AsString();
    if (Trim(xml).empty())
        return {};
    TXMLDocument doc;
    try {
        doc.LoadFromXML(xml);
    } catch (const Error&) {
        return {};   // an unreadable answer names no problem
    }
    TXMLNode* root = doc.DocumentElement();
    // The key is compared as text because attribute values are text; IntToStr gives it without
    // leading zeros or spaces.
    const std::string klucz = IntToStr(f.IntOf("KLUCZ"));
    TXMLNode* pozycja = nullptr;
    Walk(root, [&](TXMLNode* n) {
        // Both conditions are needed: other elements may carry the same number, and an answer can
        // confirm many positions. The first confirmation that fits is kept.
        if (n->LocalName() == "potw-pozycji-rozl" && HasAttributeValue(n, klucz)) {
            pozycja = n;
            return true;
        }
        return false;
    });
    // An empty text here has three causes, all leading to the search of the whole answer: no
    // confirmation names the key, the one found holds no problem, or its problem has no
    // description.
    std::string opis = pozycja ? OpisProblemu(pozycja) : std::string();
    if (opis.empty())
        opis = OpisProblemu(root);
    return opis;
}

// Status and error part: of both the service record and the service list.
void TdmSwiadczeniaPacjenta::CalcStatusIBledy(TQelFields& f)
{
    // Settled quantity times points, with a missing or NULL factor taken as 0. For example,
    // ILOSC_ROZL 2 and PUNKTY 15.5 give 31, and a service with no settled quantity gives 0.
    if (TQelField* razem = f.FindField("PunktyRazem"); razem && f.CanCalculate("PunktyRazem")) {
        const TQelField* ilosc = f.FindField("ILOSC_ROZL");
        const TQelField* punkty = f.FindField("PUNKTY");
        razem->SetAsFloat((ilosc && !ilosc->IsNull() ? ilosc->AsFloat() : 0.0) *
                          (punkty && !punkty->IsNull() ? punkty->AsFloat() : 0.0));
    }
    // Writes the plain status text. CalcRekordu replaces it with a longer one for PR and PS, so
    // running this step after that one would lose the detail.
    SetText(f, "OpisStatusuNFZ", OpisStatusu(Trim(f.TextOf("STATUS_NFZ"))));
    // The flag belongs to the unit and not to the service, so it is read from ZAKLADY. It is set
    // to "" when the service has no unit, which keeps a value from the previous record from
    // showing.
    if (TQelField* wsk = f.FindField("WskDatySwiadczenia"); wsk && f.CanCalculate("WskDatySwiadczenia")) {
        std::string flaga;
        if (const std::int64_t zaklad = f.IntOf("ZAKLAD"); zaklad > 0)
            if (const auto row = PierwszyWiersz(calcQuery_, "SELECT WSK_DATY_SWIADCZEN FROM ZAKLADY WHERE KLUCZ = ?",
                                                {Variant(zaklad)}))
                flaga = TextOfValue((*row)[0]);
        wsk->SetAsString(flaga);
    }
    if (Calculable(f, "OpisBledu")) {
        std::string opis;
        const TQelParamList* state = f.QelDataSetCustomState();
        // The flag comes from the list openers, which store it in the data set's custom state.
        // Without it the field is emptied, and neither the stored answer nor the earlier services
        // are read for each row.
        if (state && state->ReadAsBoolean("BLEDY", "NFZ", false)) {
            opis = OpisBleduNFZ(f);
            // A service that may be given once a year: its repeats within
            // the last two years (730 days, as the settlement rules count).
            const std::int64_t swiadczenie = f.IntOf("SWIADCZENIE");
            std::string schemat;
            if (swiadczenie > 0) {
                if (const auto row = PierwszyWiersz(calcQuery_, "SELECT SCHEM_KROTN FROM SWIADCZENIA WHERE KLUCZ = ?",
                                                    {Variant(swiadczenie)}))
                    schemat = TextOfValue((*row)[0]);
            }
            const TDateTime od = DateOf(f.DateOf("DATA_OD"));
            // Services whose scheme is OB or OZ skip the search for repeats. A service with no
            // start date skips it too, since the window is counted from that date.
            if (swiadczenie > 0 && schemat != "OB" && schemat != "OZ" && od > 0) {
                const std::string format =
                    context_.Formats ? context_.Formats->ReadAsString("Display", "DateFormat", "") : std::string();
                // The window is half-open on DATA_DO. With DATA_OD 2023-06-10 it runs from
                // 2021-06-10 up to, but not including, 2023-06-11, so an end later on the start
                // day itself still counts. KLUCZ <> ? keeps the service from being listed as its
                // own repeat.
                calcQuery_.QuickExecSQL(
                    "SELECT DATA_OD FROM SWIADCZENIA_PACJENTA WHERE PACJENT = ? AND SWIADCZENIE = ? AND ZAKLAD = ? AND "
                    "KLUCZ <> ? AND DATA_DO >= ? AND DATA_DO < ? ORDER BY DATA_OD",
                    {},
                    {Variant(f.IntOf("PACJENT")), Variant(swiadczenie), Variant(f.IntOf("ZAKLAD")),
                     Variant(f.IntOf("KLUCZ")), Variant::FromDateTime(od - 730), Variant::FromDateTime(od + 1)});
                std::string dni;
                // This loop reads calcQuery_ directly, so nothing inside it may call
                // PierwszyWiersz on the same query; the display format was therefore fetched
                // beforehand.
                for (calcQuery_.First(); !calcQuery_.Eof(); calcQuery_.Next()) {
                    if (!dni.empty())
                        dni += ", ";
                    // The user's display format applies when the settings give one, otherwise
                    // day-month-year.
                    dni += FormatDateTime(format.empty() ? "dd-mm-yyyy" : format,
                                          DateOf(calcQuery_.Fields(0).AsDateTime()));
                }
                calcQuery_.Close();
                if (!dni.empty()) {
                    // The NFZ problem, if there is one, stays first and the repeats go on a line
                    // of their own. With no problem the text starts directly with the repeats.
                    if (!opis.empty())
                        opis += "\r\n";
                    opis += "W ciągu ostatniego roku świadczenie zarejestrowano : " + dni;
                }
            }
        }
        f.FieldByName("OpisBledu").SetAsString(opis);
    }
    if (Calculable(f, "OpisBleduDlaNFZ")) {
        // Independent of the BLEDY flag: these codes are stored with the service itself, one
        // description per line. A record without a key yet, or without codes, gets an empty text.
        const std::string kody = Trim(f.TextOf("BLEDY_NFZ"));
        f.FieldByName("OpisBleduDlaNFZ")
            .SetAsString(kody.empty() || f.IntOf("KLUCZ") <= 0 ? std::string() : Nfz().OpisyBledowNFZ(kody, "", "\r\n"));
    }
}

// Record part: what the service record shows beside its own columns.
void TdmSwiadczeniaPacjenta::CalcRekordu(TQelFields& f)
{
    const std::int64_t klucz = f.IntOf("KLUCZ");
    const std::int64_t swiadczenie = f.IntOf("SWIADCZENIE");
    // One pass of look-ups serves all three fields. They are set even when SWIADCZENIE is missing,
    // to empty texts, so changing the service never leaves the old name behind.
    if (Calculable(f, "NAZWASWIADCZENIA") || Calculable(f, "SYMBOL") || Calculable(f, "WymaganySchemat")) {
        std::string nazwa, symbol, schemat;
        if (swiadczenie > 0) {
            const TDateTime kon = f.DateOf("DATA_DO");
            int rok = 0, m = 0, d = 0;
            // Without an end date the year stays 0 and is bound as 0 in the query below; the name
            // then comes from SWIADCZENIA unless a row for year 0 exists.
            if (kon > 0)
                DecodeDate(kon, rok, m, d);
            // The name valid in the year the service ended, from the active row with the highest
            // ID_PAKIETU. ZapytanieWykazu picks its row by the same rule, so change both together
            // or the record and the list may show different names.
            if (const auto row = PierwszyWiersz(calcQuery_,
                                                "SELECT FIRST 1 NAZWA FROM PUNKTY_SWIADCZEN WHERE SWIADCZENIE = ? AND "
                                                "ROK = ? AND STATUS_AKT = 'A' ORDER BY ID_PAKIETU DESC",
                                                {Variant(swiadczenie), Variant(rok)}))
                nazwa = JoinTextLines(TextOfValue((*row)[0]), " ");
            if (const auto row = PierwszyWiersz(calcQuery_,
                                                "SELECT NAZWA, SYMBOL, SCHEM_LECZ FROM SWIADCZENIA WHERE KLUCZ = ?",
                                                {Variant(swiadczenie)})) {
                // The general name is only a fallback for a year without an active row; symbol and
                // scheme always come from this second look-up.
                if (nazwa.empty())
                    nazwa = JoinTextLines(TextOfValue((*row)[0]), " ");
                symbol = TextOfValue((*row)[1]);
                schemat = TextOfValue((*row)[2]);
            }
        }
        SetText(f, "NAZWASWIADCZENIA", nazwa);
        SetText(f, "SYMBOL", symbol);
        SetText(f, "WymaganySchemat", schemat);
    }
    if (Calculable(f, "Kod_prod") || Calculable(f, "Nazwa_prod")) {
        std::string kod, nazwa;
        // PRODUKT is text while the key of PRODUKTY_KONTRAKTU is bound as a number. Text that
        // isn't a number is looked up as key 0.
        if (const std::string produkt = Trim(f.TextOf("PRODUKT")); JestProdukt(produkt)) {
            if (const auto row = PierwszyWiersz(calcQuery_,
                                                "SELECT KOD_PROD, NAZWA_PROD FROM PRODUKTY_KONTRAKTU WHERE KLUCZ = ?",
                                                {Variant(StrToIntDef(produkt, 0))})) {
                kod = TextOfValue((*row)[0]);
                nazwa = TextOfValue((*row)[1]);
            }
        }
        SetText(f, "Kod_prod", kod);
        SetText(f, "Nazwa_prod", nazwa);
    }
    if (Calculable(f, "NAZWAZAKLADU")) {
        std::string nazwa;
        if (const std::int64_t zaklad = f.IntOf("ZAKLAD"); zaklad > 0)
            if (const auto row = PierwszyWiersz(calcQuery_, "SELECT NAZWA FROM ZAKLADY WHERE KLUCZ = ?", {Variant(zaklad)}))
                nazwa = TextOfValue((*row)[0]);
        SetText(f, "NAZWAZAKLADU", nazwa);
    }
    if (Calculable(f, "OpisUprawnien")) {
        std::string opis;
        // Two steps: the entitlement gives a code, and the program's parameters give the
        // description of that code. Without parameters the first query isn't run at all, since its
        // result couldn't be described.
        if (const std::int64_t upraw = f.IntOf("ID_UPRAW"); upraw > 0 && context_.Params)
            if (const auto row = PierwszyWiersz(calcQuery_, "SELECT DOK_UBEZP_TYTUL_UBEZP FROM UPRAWNIENIA WHERE KLUCZ = ?",
                                                {Variant(upraw)}))
                if (const std::string tytul = TextOfValue((*row)[0]); !tytul.empty())
                    opis = context_.Params->ReadAsString("DokUbezp_Tytul_ubezp", tytul, "");
        SetText(f, "OpisUprawnien", opis);
    }
    if (Calculable(f, "EAN") || Calculable(f, "Kod_kreskowy")) {
        std::string kreskowy, ean;
        if (const std::int64_t produkt = f.IntOf("PRODUKT_CHEMII"); produkt >= 1) {
            if (const auto row = PierwszyWiersz(
                    calcQuery_, "SELECT KOD_KRESKOWY, KOD_NFZ, NAZWA_HANDLOWA FROM PRODUKTY WHERE KLUCZ = ?",
                    {Variant(produkt)})) {
                kreskowy = TextOfValue((*row)[0]);
                const std::string nfz = TextOfValue((*row)[1]), handlowa = TextOfValue((*row)[2]);
                // Built from the parts that exist, with separators only between them. Barcode 590,
                // name Lek and NFZ code 123 give "590 :Lek (kod wg NFZ : 123)"; without the
                // barcode it starts with "Lek".
                ean = kreskowy;
                if (!handlowa.empty())
                    ean += (ean.empty() ? "" : " :") + handlowa;
                if (!nfz.empty())
                    ean += (ean.empty() ? "" : " ") + std::string("(kod wg NFZ : ") + nfz + ")";
            }
        }
        SetText(f, "Kod_kreskowy", kreskowy);
        SetText(f, "EAN", ean);
    }
    // Only a saved service has settlements to describe. For a new record the plain text from
    // CalcStatusIBledy stays, and OstatniSzablon isn't touched.
    if (Calculable(f, "OpisStatusuNFZ") && klucz > 0) {
        const std::string status = Trim(f.TextOf("STATUS_NFZ"));
        std::string detail;
        std::int64_t szablon = 0;
        // For a confirmed settlement the detail is the month and year of the bill plus its
        // invoice. Of several settled entries the one with the highest SZABLON_RACHUNKU is taken.
        if (status == "PR") {
            const auto row = PierwszyWiersz(
                calcQuery_,
                "SELECT FIRST 1 R.SZABLON_RACHUNKU, R.MIESIAC, U.ROK FROM ROZLICZENIA_SWIADCZEN R LEFT JOIN UMOWY_NFZ U "
                "ON U.KLUCZ = R.UMOWA_NFZ WHERE R.SWIADCZENIE = ? AND R.STATUS = 'R' AND R.SZABLON_RACHUNKU > 0 "
                "ORDER BY R.SZABLON_RACHUNKU DESC",
                {Variant(klucz)});
            const int miesiac = row && !(*row)[1].IsNull() ? static_cast<int>((*row)[1].AsInteger()) : 0;
            // No settled entry, or one whose month is NULL or outside 1 to 12, is reported as an
            // error, and szablon stays 0. The test also guards AccountingMonthName from such a
            // month.
            if (!row || miesiac < 1 || miesiac > 12) {
                detail = "Błedne";
            } else {
                szablon = (*row)[0].AsInteger();
                // The year comes from the contract through a LEFT JOIN, so it can be NULL when the
                // settlement has no contract; the month then stands alone.
                detail = AccountingMonthName(miesiac) + " " + ((*row)[2].IsNull() ? std::string() : IntToStr((*row)[2].AsInteger()));
                const auto dokument = PierwszyWiersz(
                    calcQuery_, "SELECT FIRST 1 KLUCZ FROM DOKUMENTYKSIEGOWE WHERE SZABLON_RACH_NFZ = ? ORDER BY KLUCZ",
                    {Variant(szablon)});
                // The context's own function is preferred for the symbol. The fallback runs on
                // calcQuery_, which is free again because the document's key has already been
                // copied out.
                if (!dokument)
                    detail += ", brak faktury";
                else
                    detail += ", f-ra: " +
                              (context_.SymbolDokumentuKsiegowego
                                   ? context_.SymbolDokumentuKsiegowego((*dokument)[0].AsInteger())
                                   : SymbolDokumentuKsiegowegoZKlucza((*dokument)[0].AsInteger(), &calcQuery_));
            }
        } else if (status == "PS") {
            const auto pozycja =
                PierwszyWiersz(calcQuery_, "SELECT POPRAWNOSC FROM POZYCJEHISTORIXML WHERE HISTORIAXML = ? AND LP = ?",
                               {Variant(f.IntOf("HISTORIAXML")), Variant(f.IntOf("LP_AKTUALNE"))});
            // A missing position counts the same as one not marked 'T'. Only a correct position
            // goes on to the settlement entries.
            if (!pozycja || TextOfValue((*pozycja)[0]) != "T") {
                detail = "Błedne";
            } else {
                // Only the entry marked as the latest version counts, and if several are marked,
                // the one with the highest key.
                const auto row = PierwszyWiersz(
                    calcQuery_,
                    "SELECT FIRST 1 R.STATUS, U.NUMER, R.MIESIAC FROM ROZLICZENIA_SWIADCZEN R LEFT JOIN UMOWY_NFZ U ON "
                    "U.KLUCZ = R.UMOWA_NFZ WHERE R.SWIADCZENIE = ? AND R.OSTATNIA_WERSJA = 'T' ORDER BY R.KLUCZ DESC",
                    {Variant(klucz)});
                const std::string rs = row ? TextOfValue((*row)[0]) : std::string();
                // This reads row without testing it, so call it only where a row is certain. The
                // three branches below ensure that: rs is non-empty only when a row was found.
                auto where = [&] {
                    const int m = (*row)[2].IsNull() ? 0 : static_cast<int>((*row)[2].AsInteger());
                    return TextOfValue((*row)[1]) + " " + (m >= 1 && m <= 12 ? AccountingMonthName(m) : std::string());
                };
                if (rs == "R")
                    detail = "Do rozliczenia w: " + where();
                else if (rs == "N")
                    detail = "Nadwyżka w: " + where();
                else if (rs == "Z")
                    detail = "Nadwyżka nierozliczana w: " + where();
                else
                    detail = "Poprawne";
            }
        }
        if (!detail.empty())
            f.FieldByName("OpisStatusuNFZ").SetAsString(OpisStatusu(status) + ", " + detail);
        // Written even when 0, so a service without a settled bill doesn't keep the number of the
        // previous record.
        if (TQelField* ostatni = f.FindField("OstatniSzablon"); ostatni && f.CanCalculate("OstatniSzablon"))
            ostatni->SetAsInteger(szablon);
    }
    if (Calculable(f, "OpisStatusuSwiadczenia")) {
        std::string opis;
        if (klucz > 0) {
            // This field isn't present in every data set that uses this code, so a missing or NULL
            // one means no corrections.
            const TQelField* korekty = f.FindField("SaKorekty");
            if (korekty && !korekty->IsNull() && korekty->AsBoolean())
                opis = "są korekty";
            // Puts the comma only between parts: corrections and a cancelled service give "są
            // korekty, anulowane", a cancelled one alone just "anulowane".
            auto add = [&](const char* text) { opis += (opis.empty() ? "" : ", ") + std::string(text); };
            if (Trim(f.TextOf("ANULOWANO")) == "T")
                add("anulowane");
            if (Trim(f.TextOf("BLOKADANFZ")) == "T")
                add("bez wysyłki do NFZ");
        }
        SetText(f, "OpisStatusuSwiadczenia", opis);
    }
    if (Calculable(f, "OpisSpecRozl")) {
        std::string opis;
        if (const std::string kod = Trim(f.TextOf("SPEC_ROZL")); !kod.empty())
            if (const auto row = PierwszyWiersz(calcQuery_, "SELECT NAZWA FROM SPECROZLICZENIE WHERE KOD = ?", {Variant(kod)}))
                opis = TextOfValue((*row)[0]);
        SetText(f, "OpisSpecRozl", opis);
    }
}

// List part: the patient's name and address, the period and the doctor.
void TdmSwiadczeniaPacjenta::CalcWykazu(TQelFields& f)
{
    SetText(f, "NazwImie", NazwiskoImieZPol(f));
    SetText(f, "Adres", AdresZPol(f));
    SetText(f, "NazwImieAdres", NazwiskoImieAdresZPol(f));
    const TDateTime kon = f.DateOf("DATA_DO");
    int rok = 0, miesiac = 0, dzien = 0;
    // Year and month follow DATA_DO, the same date the list's period is tested on, so a row shows
    // the period that selected it. Both are 0 without an end date.
    if (kon > 0)
        DecodeDate(kon, rok, miesiac, dzien);
    if (TQelField* r = f.FindField("Rok"); r && f.CanCalculate("Rok"))
        r->SetAsInteger(rok);
    if (TQelField* m = f.FindField("Miesiac"); m && f.CanCalculate("Miesiac"))
        m->SetAsInteger(miesiac);
    if (Calculable(f, "LekNazwImie") || Calculable(f, "LekSymbol")) {
        const std::string grupa = Trim(f.TextOf("GrupaZakladu"));
        const std::vector<Variant> gdzie = {Variant(f.IntOf("POBYT")), Variant(f.IntOf("ZAKLAD")),
                                            Variant(f.IntOf("WIZYTA"))};
        std::optional<std::vector<Variant>> row;
        if (grupa == "O")
            row = PierwszyWiersz(calcQuery_,
                                 "SELECT O.NAZWISKO, O.IMIE, O.SYMBOL FROM RUCHODDZIALOWY R JOIN OSOBY O ON O.KLUCZ = "
                                 "R.LEKARZ WHERE R.POBYT = ? AND R.ZAKLAD = ? AND R.WIZYTA = ?",
                                 gdzie);
        else if (grupa == "I")
            row = PierwszyWiersz(calcQuery_,
                                 "SELECT O.NAZWISKO, O.IMIE, O.SYMBOL FROM POBYTY P JOIN OSOBY O ON O.KLUCZ = "
                                 "P.ZGL_OSOBA WHERE P.KLUCZ = ?",
                                 {Variant(f.IntOf("POBYT"))});
        else if (!grupa.empty())
            row = PierwszyWiersz(calcQuery_,
                                 "SELECT FIRST 1 O.NAZWISKO, O.IMIE, O.SYMBOL FROM RUCHPRZYCHODNI R JOIN OSOBY O ON "
                                 "O.KLUCZ = R.PRZ_OSOBA WHERE R.POBYT = ? AND R.ZAKLAD = ? AND R.WIZYTA = ?",
                                 gdzie);
        // OSOBY is joined with an inner JOIN, so an entry without a doctor returns no row and both
        // fields are cleared.
        SetText(f, "LekNazwImie", row ? TextOfValue((*row)[0]) + " " + TextOfValue((*row)[1]) : std::string());
        SetText(f, "LekSymbol", row ? TextOfValue((*row)[2]) : std::string());
    }
}

// --- the service list ----------------------------------------------------------

namespace {

// The service columns the list shows (the special coefficient, the
// chemotherapy product and the NFZ registration flags are left out).
constexpr const char* kKolumnyWykazu =
    "SP.KLUCZ, SP.PACJENT, SP.POBYT, SP.WIZYTA, SP.ZAKLAD, SP.DOKASY, SP.BLOKADANFZ, SP.UMOWA_NFZ, SP.PRODUKT, "
    "SP.WYROZNIK, SP.STATUS_NFZ, SP.ID_UPRAW, SP.SWIADCZENIE, SP.DATA_OD, SP.DATA_DO, SP.INSTALACJA, "
    "SP.ID_SWIADCZENIA, SP.ILOSC, SP.PUNKTY, SP.PUNKTY_BAZOWE, SP.PUNKTY_BEZ_WSP, SP.WSPOLCZYNNIK, "
    "SP.SUMA_WSPOLCZYNNIKOW, SP.SPEC_ROZL, SP.ILOSC_ROZL, SP.MODYFIKATOR, SP.MODYF_WARTOSC, SP.WERSJA_GRUPERA, "
    "SP.JGP_ICD9, SP.KOSZT, SP.KOSZT_UE, SP.OPLATA_PACJENTA, SP.ANULOWANO, SP.HISTORIAXML, SP.LP_AKTUALNE, "
    "SP.BLEDY_NFZ, SP.SPRAWDZONO_NFZ, SP.NR_WERSJI, SP.DATA_WERSJI, SP.ORYGINAL, SP.SCHEMAT_CHEM, "
    "SP.DZIEN_PODANIA_CHEM, SP.TYP_PARAM_CHEM, SP.WART_PARAM_CHEM, SP.WART_PARAM_CHEM_MASA, SP.GRUPA_SUBST_CHEM, "
    "SP.ILOSC_SUBST_CHEM, SP.DOD_DOKUMENTACJA, SP.DOD_DOKUMENTACJA_KOD, SP.FL_LEK_DO_DOMU, SP.DNI_LEK_DO_DOMU, "
    "SP.LEK_RODZAJ, SP.LEK_JM, SP.LEK_ILOSC, SP.FL_RATUJACE_ZYCIE, SP.STOMATOLOGIA_TYP, SP.STOMATOLOGIA_KOD, "
    "SP.STOMATOLOGIA_POW, SP.DIALIZA_PAC_TYP, SP.DIALIZA_HEMOGL, SP.POZ_BARTHEL, SP.POZ_KWALIFIKACJA, "
    "SP.POZ_OPIEKA_DO, SP.POZ_EFEKTY_PROG, SP.SPO_BARTHEL, SP.SPO_GLASGOW, SP.OC_STATUS, SP.OC_NR_PISMA, "
    "SP.NFZ_ZGODA_PLATNIKA, SP.NFZ_ZGODA_PLATNIKA_TYP, SP.CECHY_OAIIT, SP.TYDZ_CIAZY, SP.OK_DIOPTRIE, "
    "SP.OK_PEKNIECIE, SP.OK_ZAPALENIE, SP.OK_ZACMA, SP.OK_DIOPTRIE_PRAWE, SP.OK_PEKNIECIE_PRAWE, "
    "SP.OK_ZAPALENIE_PRAWE, SP.OK_ZACMA_PRAWE, SP.UTWORZYL, SP.UTWORZONO, SP.ZMIENIAL, SP.ZMIENIANO";

// Returns the statement up to its last join, without WHERE or ORDER BY, which the openers append
// using the aliases SP, P, Z, S, PK, H and PH. Inner joins drop a service without its patient,
// unit, catalogue entry or product; left joins keep one without a yearly name or NFZ history. With
// bledyPortalu only services with a portal error remain, and one with several different texts
// appears once for each.
std::string ZapytanieWykazu(bool bledyPortalu)
{
    return std::string("SELECT DISTINCT ") + kKolumnyWykazu +
           ", P.NAZWISKO, P.IMIE, P.PESEL, P.ADRMIEJSCOWOSC, P.ADRULICA, P.ADRDOM, P.ADRLOKAL, Z.NAZWA AS "
           "NAZWAZAKLADU, Z.GRUPA AS GRUPAZAKLADU, S.SYMBOL, PS.NAZWA AS NAZWASWIADCZENIA, PK.KOD_PROD, "
           "PK.NAZWA_PROD, SP.PUNKTY * SP.ILOSC AS SUMAPUNKTOW, SP.PUNKTY * SP.ILOSC_ROZL AS SUMAPUNKTOW_ROZL" +
           (bledyPortalu ? ", BP.OPIS AS OPISBLEDU" : "") +
           " FROM SWIADCZENIA_PACJENTA SP JOIN PACJENCI P ON P.KLUCZ = SP.PACJENT JOIN ZAKLADY Z ON Z.KLUCZ = "
           "SP.ZAKLAD JOIN SWIADCZENIA S ON S.KLUCZ = SP.SWIADCZENIE JOIN PRODUKTY_KONTRAKTU PK ON PK.KLUCZ = "
           "SP.PRODUKT AND PK.WYROZNIK = SP.WYROZNIK LEFT JOIN PUNKTY_SWIADCZEN PS ON PS.SWIADCZENIE = "
           "SP.SWIADCZENIE AND PS.ROK = EXTRACT(YEAR FROM SP.DATA_DO) AND PS.STATUS_AKT = 'A' AND PS.ID_PAKIETU = "
           "(SELECT MAX(PS2.ID_PAKIETU) FROM PUNKTY_SWIADCZEN PS2 WHERE PS2.SWIADCZENIE = SP.SWIADCZENIE AND "
           "PS2.ROK = EXTRACT(YEAR FROM SP.DATA_DO) AND PS2.STATUS_AKT = 'A') LEFT JOIN HISTORIAXML H ON H.KLUCZ = "
           "SP.HISTORIAXML LEFT JOIN POZYCJEHISTORIXML PH ON PH.HISTORIAXML = SP.HISTORIAXML AND PH.LP = "
           "SP.LP_AKTUALNE" +
           (bledyPortalu ? " JOIN BLEDY_PORTALU BP ON BP.SWIAD_PAC = SP.KLUCZ" : "");
}

// The orders the list forms offer.
bool DozwolonaKolejnoscWykazu(const std::string& order)
{
    // The order is joined into the statement as text and can't be a parameter, so only these exact
    // lists pass. Keep new entries in upper case, and use columns from the select list, as
    // standard SQL asks with DISTINCT.
    static const char* const kOrders[] = {
        "SP.DATA_OD", "SP.DATA_OD, SP.KLUCZ", "SP.DATA_DO", "SP.DATA_DO, SP.KLUCZ", "SP.KLUCZ",
        "P.NAZWISKO, P.IMIE", "P.NAZWISKO, P.IMIE, SP.DATA_OD", "S.SYMBOL, SP.DATA_OD", "SP.ZAKLAD, SP.DATA_OD"};
    // Letter case and outer spaces don't matter, but inner spacing does: "sp.data_od, sp.klucz"
    // passes, while the same text without the space after the comma, or with DESC added, is
    // refused.
    const std::string upper = UpperCase(Trim(order));
    return std::any_of(std::begin(kOrders), std::end(kOrders), [&](const char* o) { return upper == o; });
}

// The columns a named condition may test, with the column they mean.
const char* KolumnaWarunku(const std::string& name)
{
    // Column names can't be bound as parameters either, so the caller's name only selects a fixed
    // text from this table. Keys must be upper case, because the name is upper-cased before the
    // comparison.
    static const std::pair<const char*, const char*> kColumns[] = {
        {"KLUCZ", "SP.KLUCZ"},           {"PACJENT", "SP.PACJENT"},         {"POBYT", "SP.POBYT"},
        {"WIZYTA", "SP.WIZYTA"},         {"ZAKLAD", "SP.ZAKLAD"},           {"SWIADCZENIE", "SP.SWIADCZENIE"},
        {"PRODUKT", "SP.PRODUKT"},       {"WYROZNIK", "SP.WYROZNIK"},       {"UMOWA_NFZ", "SP.UMOWA_NFZ"},
        {"STATUS_NFZ", "SP.STATUS_NFZ"}, {"DOKASY", "SP.DOKASY"},           {"BLOKADANFZ", "SP.BLOKADANFZ"},
        {"ANULOWANO", "SP.ANULOWANO"},   {"ID_UPRAW", "SP.ID_UPRAW"},       {"HISTORIAXML", "SP.HISTORIAXML"},
        {"ORYGINAL", "SP.ORYGINAL"},     {"SPEC_ROZL", "SP.SPEC_ROZL"},     {"WERSJA_GRUPERA", "SP.WERSJA_GRUPERA"},
        {"PESEL", "P.PESEL"},            {"GRUPAZAKLADU", "Z.GRUPA"},       {"SYMBOL", "S.SYMBOL"}};
    const std::string upper = UpperCase(Trim(name));
    for (const auto& [key, column] : kColumns)
        if (upper == key)
            return column;
    // Null means "not allowed"; the caller turns it into an error and must not put it into a
    // statement.
    return nullptr;
}

} // namespace

// Prepares the list's calculated fields and must run before each opening, since the set of fields
// depends on the kind of list. The names have to agree with those CalcStatusIBledy and CalcWykazu
// look for, because a field missing here is silently left uncalculated.
void TdmSwiadczeniaPacjenta::DefinicjaWykazu(bool opisBleduZDanych)
{
    auto& w = WykazSwiadczenPacjenta;
    // The field definitions are rebuilt from nothing, so the data set is closed first and the old
    // ones removed; otherwise a second opening would add the same names again.
    w.Close();
    w.ClearFieldDefs();
    for (const auto& [name, size] : std::initializer_list<std::pair<const char*, int>>{
             {"NazwImie", 50}, {"Adres", 100}, {"NazwImieAdres", 150}, {"OpisStatusuNFZ", 150},
             {"OpisBleduDlaNFZ", 200}, {"WskDatySwiadczenia", 1}, {"LekNazwImie", 50}, {"LekSymbol", 15}})
        w.AddField(name, TFieldType::ftString, size, TFieldKind::fkCalculated);
    w.AddField("PunktyRazem", TFieldType::ftFloat, 0, TFieldKind::fkCalculated);
    w.AddField("Rok", TFieldType::ftInteger, 0, TFieldKind::fkCalculated);
    w.AddField("Miesiac", TFieldType::ftInteger, 0, TFieldKind::fkCalculated);
    // With the portal's errors the text is the portal's own column.
    if (!opisBleduZDanych)
        w.AddField("OpisBledu", TFieldType::ftString, 5000, TFieldKind::fkCalculated);
}

// Opens the list from a filter object. The WHERE text and the params list grow side by side, and
// each "?" takes its value by position, so a new condition must add its values at the same point
// as its text.
void TdmSwiadczeniaPacjenta::WykazSwiadczenPacjentaOtworz(const TQelOpenDataObject& o)
{
    // A field that is absent from the filter and one left empty mean the same in all three
    // readers: "", 0 or no date, hence no condition.
    auto text = [&](const char* name) {
        const TQelOpenDataField* f = o.FindField(name);
        return f && !f->IsEmpty() ? Trim(f->AsString()) : std::string();
    };
    auto integer = [&](const char* name) -> std::int64_t {
        const TQelOpenDataField* f = o.FindField(name);
        return f && !f->IsEmpty() ? f->AsInteger() : 0;
    };
    auto date = [&](const char* name) -> TDateTime {
        const TQelOpenDataField* f = o.FindField(name);
        // The time of day is dropped, so a period starts at midnight and adding one day to its end
        // lands on the next midnight.
        return f && !f->IsEmpty() ? DateOf(f->AsDateTime()) : 0;
    };
    std::string order = text("Order");
    // The mixed-case default passes the check below because that check compares in upper case.
    if (order.empty())
        order = "SP.Data_od";
    // Checked before the list is closed, so a refused order leaves the open list as it was.
    if (!DozwolonaKolejnoscWykazu(order))
        throw Error("Niedozwolona kolejność sortowania: " + order);

    int rok = static_cast<int>(integer("rokNFZ"));
    int miesiac = static_cast<int>(integer("miesiac"));
    // Without a year the whole current year is meant, and a month given without its year is
    // discarded.
    if (rok == 0) {
        int m = 0, d = 0;
        DecodeDate(Dzis(), rok, m, d);
        miesiac = 0;
    }
    if (miesiac < 0 || miesiac > 12)
        miesiac = 0;
    const std::string state = UpperCase(o.State());
    TDateTime od = 0, doPo = 0;
    // The last day plus one is compared with "<", so services ending at any hour of the last day
    // are included. Without a valid month these two states fall to the whole-year branch at the
    // end.
    if ((state == "MIESIAC" || state == "ZAKLAD") && miesiac >= 1) {
        od = PeriodFirstDay(rok, miesiac);
        doPo = PeriodLastDay(rok, miesiac) + 1;
    } else if (state == "ROK") {
        // Each end falls back on its own: the explicit date, then the month, then the year. With
        // only OkresDo 2024-03-15 given, year 2024 and no month, the list runs from the first day
        // of period 1 of 2024 up to, but not including, 2024-03-16.
        od = date("OkresOd");
        if (od == 0)
            od = miesiac >= 1 ? PeriodFirstDay(rok, miesiac) : PeriodFirstDay(rok, 1);
        const TDateTime kon = date("OkresDo");
        doPo = (kon != 0 ? kon : miesiac >= 1 ? PeriodLastDay(rok, miesiac) : PeriodLastDay(rok, 12)) + 1;
    } else {
        od = PeriodFirstDay(rok, 1);
        doPo = PeriodLastDay(rok, 12) + 1;
    }
    std::string where;
    std::vector<Variant> params;
    AddCondition(where, "SP.DATA_DO >= ? AND SP.DATA_DO < ?");
    params.push_back(Variant::FromDateTime(od));
    params.push_back(Variant::FromDateTime(doPo));
    // COALESCE matters because NULL <> 'T' is unknown in SQL, and a service with no block flag
    // would drop out of the list.
    AddCondition(where, "SP.DOKASY = 'T' AND COALESCE(SP.BLOKADANFZ, '') <> 'T'");

    const std::string produkt = text("Produkt");
    long long produktNr = 0;
    // A chosen product is narrower than a contract, so the contract is read only when there is no
    // valid product number. The value is bound as text, because the column is text.
    if (!produkt.empty() && TryParseInteger(produkt, produktNr) && produktNr > 0) {
        AddCondition(where, "SP.PRODUKT = ?");
        params.emplace_back(produkt);
    } else if (std::string umowa = text("UmowaNFZ"); !umowa.empty()) {
        // CutToken takes the part before the semicolon and leaves the rest in umowa, so "12;3"
        // gives contract 12 and annex 3. The key must be cut off before the annex is read.
        const std::string klucz = Trim(CutToken(umowa, ";"));
        long long kluczNr = 0, aneks = 0;
        TryParseInteger(klucz, kluczNr);
        TryParseInteger(Trim(umowa), aneks);
        // A service with its own contract is matched by it alone. One with none, NULL or 0,
        // belongs here if its product and distinguishing code are in the given annex of the
        // contract.
        AddCondition(where,
                     "(SP.UMOWA_NFZ = ? OR (COALESCE(SP.UMOWA_NFZ, 0) = 0 AND EXISTS (SELECT 1 FROM PRODUKTY_UMOWY PU "
                     "JOIN PRODUKTY_KONTRAKTU PK2 ON PK2.KLUCZ = PU.PRODUKT AND PK2.WYROZNIK = PU.WYROZNIK WHERE "
                     "PU.UMOWA = ? AND PU.ANEKS = ? AND PU.PRODUKT = SP.PRODUKT AND PU.WYROZNIK = SP.WYROZNIK)))");
        // The contract key is bound twice, for the service's own contract and for the contract's
        // product list, followed by the annex.
        params.emplace_back(static_cast<std::int64_t>(kluczNr));
        params.emplace_back(static_cast<std::int64_t>(kluczNr));
        params.emplace_back(static_cast<std::int64_t>(aneks));
    }
    if (const std::int64_t zaklad = integer("zaklad"); zaklad > 0) {
        AddCondition(where, "SP.ZAKLAD = ?");
        params.emplace_back(zaklad);
    }
    // Means "already on a bill". Kept as one text because the cases below use it both directly and
    // negated.
    const char* naRachunku =
        "EXISTS (SELECT 1 FROM ROZLICZENIA_SWIADCZEN RS WHERE RS.SWIADCZENIE = SP.KLUCZ AND RS.SZABLON_RACHUNKU > 0)";
    const std::string potwierdzonePoprawne = "SP.STATUS_NFZ IN ('PS', 'PR') AND PH.POPRAWNOSC = 'T'";
    const std::int64_t status = integer("NumerStatusuSwiadczenia");
    switch (status) {
    // The history and its position are left-joined, so their columns are NULL for a service never
    // sent. COALESCE lets case 1 find those, and lets case 3 count a missing position as not
    // correct.
    case 1: AddCondition(where, "COALESCE(H.STATUS_NFZ, '') = ''"); break;
    case 2: AddCondition(where, "SP.STATUS_NFZ IN ('WS', 'WR')"); break;
    case 3: AddCondition(where, "SP.STATUS_NFZ IN ('PS', 'PR') AND COALESCE(PH.POPRAWNOSC, '') <> 'T'"); break;
    case 4: AddCondition(where, potwierdzonePoprawne); break;
    case 5: AddCondition(where, potwierdzonePoprawne + " AND NOT " + naRachunku); break;
    case 6: AddCondition(where, naRachunku); break;
    // Cases 8 and 9 both find services changed after they were last sent; 8 takes those not yet on
    // a bill, 9 those already on one.
    case 8:
        AddCondition(where, std::string("COALESCE(H.STATUS_NFZ, '') <> '' AND SP.ZMIENIANO > H.OSTATNIO_WYSLANE AND "
                                        "NOT ") +
                                naRachunku);
        break;
    case 9:
        AddCondition(where, std::string("COALESCE(H.STATUS_NFZ, '') <> '' AND SP.ZMIENIANO > H.OSTATNIO_WYSLANE AND ") +
                                naRachunku);
        break;
    case 10: AddCondition(where, "NOT (" + potwierdzonePoprawne + " AND " + naRachunku + ")"); break;
    // Every other number adds no condition. That includes 7, where the inner join to BLEDY_PORTALU
    // does the selecting.
    default: break;
    }

    // Payer, NFZ branch and document type: of the visit in clinics, of the
    // stay in the hospital.
    std::string visit, stay;
    // Two lists are needed because in the statement all visit placeholders come before all stay
    // placeholders. With payer A and branch 07 the text expects A, 07, A, 07; pushing both copies
    // straight into params would give A, A, 07, 07.
    std::vector<Variant> visitParams, stayParams;
    for (const auto& [field, column] : std::initializer_list<std::pair<const char*, const char*>>{
             {"WykazSwiadczenPlatnik", "DOK_UBEZP_TYP_INSTYTUCJI"},
             {"WykazSwiadczenOddzialNFZ", "DOK_UBEZP_ODDZIAL_NFZ"},
             {"WykazSwiadczenTypDokumentuUb", "DOK_UBEZP_TYP_DOKUM"}}) {
        if (const std::string value = text(field); !value.empty()) {
            visit += std::string(" AND RP.") + column + " = ?";
            stay += std::string(" AND PB.") + column + " = ?";
            visitParams.emplace_back(value);
            stayParams.emplace_back(value);
        }
    }
    if (!visit.empty()) {
        AddCondition(where, "((Z.GRUPA IN ('P', 'D', 'Z') AND EXISTS (SELECT 1 FROM RUCHPRZYCHODNI RP WHERE "
                            "RP.PACJENT = SP.PACJENT AND RP.POBYT = SP.POBYT AND RP.ZAKLAD = SP.ZAKLAD AND RP.WIZYTA = "
                            "SP.WIZYTA" +
                                visit +
                                ")) OR (Z.GRUPA IN ('I', 'O') AND EXISTS (SELECT 1 FROM POBYTY PB WHERE PB.KLUCZ = "
                                "SP.POBYT" +
                                stay + ")))");
        // Visit values first, then stay values, following the order of the two EXISTS parts above.
        params.insert(params.end(), visitParams.begin(), visitParams.end());
        params.insert(params.end(), stayParams.begin(), stayParams.end());
    }

    const bool bledyPortalu = status == 7;
    DefinicjaWykazu(bledyPortalu);
    // Set before opening, since CalcStatusIBledy reads it while rows are calculated. It is written
    // for every status, so a true left by an earlier list can't remain.
    WykazSwiadczenPacjenta.GetQelDataSetCustomState().WriteAsBoolean("BLEDY", "NFZ", status == 3);
    // Only fixed texts and the checked order go into the statement; the filter's own values are
    // all in params.
    const std::string sql = ZapytanieWykazu(bledyPortalu) + " WHERE " + where + " ORDER BY " + order;
    const std::string warunek = text("Sql");
    if (warunek.empty()) {
        Reopen(WykazSwiadczenPacjenta, sql, params);
        return;
    }
    // The saved condition of the list form goes through the controls'
    // condition filter, never into the statement as typed.
    if (!context_.OpenWithCondition)
        FunkcjaNiedostepna("wykaz świadczeń z warunkiem");
    context_.OpenWithCondition(WykazSwiadczenPacjenta, sql, params, warunek, text("SqlParams"));
}

// Opens the list from named conditions, all of which must hold. Unlike the filter version it adds
// no period and no DOKASY or BLOKADANFZ condition, so it also shows services the other one hides,
// and an empty condition list selects across all dates.
void TdmSwiadczeniaPacjenta::WykazSwiadczenPacjentaOtworz(const WarunkiWykazuSwiadczen& AWar, const std::string& AOrder)
{
    const std::string order = Trim(AOrder).empty() ? std::string("SP.Data_od") : Trim(AOrder);
    if (!DozwolonaKolejnoscWykazu(order))
        throw Error("Niedozwolona kolejność sortowania: " + order);
    std::string where;
    std::vector<Variant> params;
    for (const auto& [name, value] : AWar) {
        const char* column = KolumnaWarunku(name);
        if (!column)
            throw Error("Niedozwolone pole warunku: " + name);
        // NULL needs its own form, since "= NULL" is never true in SQL. It adds no placeholder, so
        // nothing may be pushed to params here.
        if (value.IsNull()) {
            AddCondition(where, std::string(column) + " IS NULL");
        } else {
            AddCondition(where, std::string(column) + " = ?");
            params.push_back(value);
        }
    }
    // Reached only after the order and every condition name were accepted, so an error above
    // leaves the previous list open.
    DefinicjaWykazu(false);
    WykazSwiadczenPacjenta.GetQelDataSetCustomState().WriteAsBoolean("BLEDY", "NFZ", false);
    // With no conditions the word WHERE must be left out as well, or the statement wouldn't parse.
    Reopen(WykazSwiadczenPacjenta,
           ZapytanieWykazu(false) + (where.empty() ? std::string() : " WHERE " + where) + " ORDER BY " + order, params);
}

// Only closes the rows. The field definitions and the BLEDY flag stay until the next opening,
// which sets both again.
void TdmSwiadczeniaPacjenta::WykazSwiadczenPacjentaWyczysc()
{
    WykazSwiadczenPacjenta.Close();
}

} // namespace qel
