// External software modules of an office unit on the clinic controller:
// attaching and detaching, the events sent to a module, the named-field
// calls it makes back, and the built-in pregnancy handler of the
// gynaecology office used when no module takes an event.
#include "oVovarevared.h"

#include "QelDates.h"
#include "QelDocumentTemplates.h"
#include "QelMemoDataSets.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelText.h"
#include "dHistoria.h"
#include "dPacjenci.h"
#include "dRuchPrzychodni.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace qel {

namespace {

using json = nlohmann::json;

// Compared whole by the two WL_ visit handlers with FIdentZewnetrzny, which
// PodlaczZewnetrzneOprogramowanie builds as ZESTAW, a semicolon and ZESTAWPAC. A unit with just
// one of the two parts set does not match.
constexpr const char* kGinekologia = "GIN-GAB;GIN-PAC";

// A date written by this program or typed in by a module: year first, then
// day first, whatever the workstation's locale.
TDateTime CzytajDate(const std::string& tekst) { return TextToDateYMD(Trim(tekst), true); }

} // namespace

// Parsing runs without exceptions, so malformed text and JSON that is not an array both give an
// empty list. Callers check the size before indexing, which turns a bad call from a module into
// the answer "null".
std::vector<std::string> ArgumentyModulu(const std::string& argumentyJson)
{
    std::vector<std::string> out;
    const json a = json::parse(argumentyJson, nullptr, false);
    if (!a.is_array())
        return out;
    // Positions are kept, because callers address the arguments by index: ["A", 5, null, true]
    // becomes "A", "5", "" and "true".
    for (const json& v : a)
        out.push_back(v.is_string() ? v.get<std::string>() : v.is_null() ? std::string() : v.dump());
    return out;
}

// The result is JSON text rather than plain text: strings and dates come back quoted and escaped,
// numbers and booleans bare. A decimal passes through a double on the way.
std::string WartoscDlaModulu(const Variant& v, const std::string& formatDaty)
{
    switch (v.Kind()) {
    case VariantKind::Null: return "null";
    case VariantKind::Boolean: return json(v.AsBoolean()).dump();
    case VariantKind::Integer: return json(v.AsInteger()).dump();
    case VariantKind::Float:
    case VariantKind::Decimal: return json(v.AsFloat()).dump();
    case VariantKind::DateTime: return json(FormatDateTime(formatDaty, v.AsDateTime())).dump();
    default: return json(v.AsString()).dump();
    }
}

DataSetField* PoleDanychObiektu(TQelOpenDataObject& obiekt, const std::string& ATabela, const std::string& APole,
                                TQelClientDataSet*& zbior)
{
    // Cleared first so that a caller's old pointer cannot survive a failed lookup. It can still be
    // set when the function returns null, for instance for a closed dataset, so callers test the
    // returned field and not zbior.
    zbior = nullptr;
    QelObject* nazwany = obiekt.GetQelObject(ATabela);
    if (auto* dokument = dynamic_cast<DocumentDataSetObject*>(nazwany))
        zbior = dokument->DataSet;
    else if (auto* modul = dynamic_cast<ModulNazwany<TQelClientDataSet>*>(nazwany))
        zbior = modul->modul;
    if (!zbior || !zbior->Active())
        return nullptr;
    // The whole name is tried before it is split, so a real field wins over a memo entry.
    // Otherwise "MEMDANE;CZ_TYDZ" is cut at the first semicolon into section "MEMDANE" and key
    // "CZ_TYDZ"; a further semicolon would stay in the key.
    if (DataSetField* pole = zbior->FindField(APole))
        return pole;
    auto* memo = dynamic_cast<TQelMemoRecordDataSet*>(zbior);
    const std::size_t sep = APole.find(';');
    if (!memo || sep == std::string::npos)
        return nullptr;
    return memo->FieldByIdent(APole.substr(0, sep), APole.substr(sep + 1));
}

Variant PobierzPoleDanychObiektu(TQelOpenDataObject& obiekt, const std::string& ATabela, const std::string& APole)
{
    TQelClientDataSet* zbior = nullptr;
    DataSetField* pole = PoleDanychObiektu(obiekt, ATabela, APole, zbior);
    // A field that was found implies a non-null zbior, which makes the IsEmpty call valid here.
    if (!pole || zbior->IsEmpty())
        return Variant();
    return pole->Value();
}

bool ZapiszPoleDanychObiektu(TQelOpenDataObject& obiekt, const std::string& ATabela, const std::string& APole,
                             const std::string& AValue)
{
    TQelClientDataSet* zbior = nullptr;
    DataSetField* pole = PoleDanychObiektu(obiekt, ATabela, APole, zbior);
    if (!pole)
        return false;
    // A dataset already in edit or insert is written as it stands. In browse state it needs a row
    // to edit. Nothing is posted here, so the value stays in the pending change until the owner of
    // the dataset saves or cancels it.
    if (zbior->State() == TDataSetState::dsBrowse) {
        if (zbior->IsEmpty())
            return false;
        zbior->Edit();
    }
    const TFieldType typ = pole->DataType();
    if (typ == TFieldType::ftDate || typ == TFieldType::ftDateTime)
        pole->SetAsDateTime(CzytajDate(AValue));
    else
        pole->SetAsString(AValue);
    return true;
}

std::string TobjPrzychodni::FormatDatyProgramu() const
{
    return kontekst_.Formats ? kontekst_.Formats->ReadAsString("Display", "DateFormat", "dd.mm.yyyy")
                             : std::string("dd.mm.yyyy");
}

void TobjPrzychodni::PodlaczZewnetrzneOprogramowanie(void* AForm)
{
    std::string zestaw, zestawPac, ident;
    Zapytanie().QuickExecSQL("SELECT zestaw, zestawpac, ident FROM Zaklady WHERE klucz = ?", {},
                             {Variant(Zaklad())});
    if (!Zapytanie().IsEmpty()) {
        zestaw = Trim(Zapytanie().FieldByName("ZESTAW").AsString());
        zestawPac = Trim(Zapytanie().FieldByName("ZESTAWPAC").AsString());
        ident = Trim(Zapytanie().FieldByName("IDENT").AsString());
    }
    Zapytanie().Close();
    // The separator stays even when one part is blank: "X" with no second part gives "X;". IDENT
    // counts only when both parts are empty. This is set before the Wtyczki test because the
    // built-in pregnancy handler needs the identifier even with no modules offered.
    FIdentZewnetrzny = !zestaw.empty() || !zestawPac.empty() ? zestaw + ";" + zestawPac : ident;
    FFunkcjeZewnetrzne.clear();
    if (!Wtyczki)
        return;
    // Both callbacks capture this controller by pointer, so the module has to be detached before
    // the controller is destroyed.
    const std::vector<std::string> funkcje = Wtyczki->Podlacz(
        FIdentZewnetrzny, AForm, this,
        [this](const std::string& p, const std::string& a) { return PobranieDanychZewnetrzne(p, a); },
        [this](const std::string& p, const std::string& a) { return WywolanieZewnetrzne(p, a); });
    // Names are trimmed and upper-cased here because ObslugujeZdarzenie compares them exactly with
    // upper-case constants; blank entries are dropped so that they do not count as an attached
    // module.
    for (const std::string& f : funkcje)
        if (!Trim(f).empty())
            FFunkcjeZewnetrzne.push_back(UpperCase(Trim(f)));
    if (FFunkcjeZewnetrzne.empty())
        return;
    FFormaZewnetrzna = AForm;
    // These hooks live in the patient data module and hold a pointer to this controller. They are
    // set only when a module handles at least one event, and OdlaczZewnetrzneOprogramowanie clears
    // them.
    dmPacjenci().OZ_PoUtworzeniuPacjenta = [this](TQelClientDataSet& ds) { OZ_PoUtworzeniuPacjenta(ds); };
    dmPacjenci().OZ_PrzedZapisemPacjenta = [this](TQelClientDataSet& ds) { OZ_PrzedZapisemPacjenta(ds); };
}

void TobjPrzychodni::OdlaczZewnetrzneOprogramowanie()
{
    // An empty event list means nothing is attached, so a repeated call does nothing. The
    // identifier and form are passed to Odlacz before they are cleared, since the module is found
    // by them.
    if (FFunkcjeZewnetrzne.empty())
        return;
    if (Wtyczki)
        Wtyczki->Odlacz(FIdentZewnetrzny, FFormaZewnetrzna);
    dmPacjenci().OZ_PoUtworzeniuPacjenta = nullptr;
    dmPacjenci().OZ_PrzedZapisemPacjenta = nullptr;
    FIdentZewnetrzny.clear();
    FFunkcjeZewnetrzne.clear();
    FFormaZewnetrzna = nullptr;
}

bool TobjPrzychodni::ObslugujeZdarzenie(const std::string& zdarzenie) const
{
    // The exact name: a module listing "NOWAWIZYTAX" does not take "NOWAWIZYTA".
    for (const std::string& f : FFunkcjeZewnetrzne)
        if (f == zdarzenie)
            return true;
    return false;
}

void TobjPrzychodni::WyslijZdarzenie(const std::string& zdarzenie)
{
    if (Wtyczki)
        Wtyczki->Wywolaj(FIdentZewnetrzny, zdarzenie, FFormaZewnetrzna);
}

// The built-in handler is a substitute, not an addition: once a module lists the event,
// WL_NowaWizyta no longer runs. OZ_PrzedZapisemWizyty follows the same rule, while the remaining
// events have no built-in counterpart.
void TobjPrzychodni::OZ_NowaWizyta()
{
    if (ObslugujeZdarzenie("NOWAWIZYTA"))
        WyslijZdarzenie("NOWAWIZYTA");
    else
        WL_NowaWizyta(FIdentZewnetrzny);
}

void TobjPrzychodni::OZ_PobranieWizyty()
{
    if (ObslugujeZdarzenie("POBRANIEWIZYTY"))
        WyslijZdarzenie("POBRANIEWIZYTY");
}

void TobjPrzychodni::OZ_PrzedZapisemWizyty()
{
    if (ObslugujeZdarzenie("PRZEDZAPISEMWIZYTY"))
        WyslijZdarzenie("PRZEDZAPISEMWIZYTY");
    else
        WL_PrzedZapisemWizyty(FIdentZewnetrzny);
}

void TobjPrzychodni::OZ_PoUtworzeniuPacjenta(TQelClientDataSet&)
{
    if (ObslugujeZdarzenie("POUTWORZENIUPACJENTA"))
        WyslijZdarzenie("POUTWORZENIUPACJENTA");
}

void TobjPrzychodni::OZ_PrzedZapisemPacjenta(TQelClientDataSet&)
{
    if (ObslugujeZdarzenie("PRZEDZAPISEMPACJENTA"))
        WyslijZdarzenie("PRZEDZAPISEMPACJENTA");
}

// ------------------------------------------------------------ named fields

Variant TobjPrzychodni::WL_PoleDanych_Pobierz(const std::string& ATabela, const std::string& APole)
{
    return PobierzPoleDanychObiektu(*this, ATabela, APole);
}

// The success flag is dropped, so a write to a dataset that is absent or closed passes silently.
// The pregnancy handler relies on this and does not check for "PlikDoWorda_D" before writing.
void TobjPrzychodni::WL_PoleDanych_Zapisz(const std::string& ATabela, const std::string& APole,
                                         const std::string& AValue)
{
    ZapiszPoleDanychObiektu(*this, ATabela, APole, AValue);
}

// Answers a module's read request. The command ignores case and outer spaces; an unknown command
// or too few arguments gives "null", the same answer as an empty field, and extra arguments are
// ignored.
std::string TobjPrzychodni::PobranieDanychZewnetrzne(const std::string& polecenie, const std::string& argumentyJson)
{
    const std::string p = UpperCase(Trim(polecenie));
    if (p == "ZAKLAD")
        return json(Zaklad()).dump();
    if (p != "POLEDANYCH")
        return "null";
    const std::vector<std::string> a = ArgumentyModulu(argumentyJson);
    if (a.size() < 2)
        return "null";
    return WartoscDlaModulu(WL_PoleDanych_Pobierz(a[0], a[1]), FormatDatyProgramu());
}

std::string TobjPrzychodni::WywolanieZewnetrzne(const std::string& polecenie, const std::string& argumentyJson)
{
    if (UpperCase(Trim(polecenie)) != "POLEDANYCH")
        return "null";
    const std::vector<std::string> a = ArgumentyModulu(argumentyJson);
    if (a.size() < 3)
        return "null";
    TQelClientDataSet* zbior = nullptr;
    // Looked up before the write so that a call naming no reachable field ends here without a log
    // entry.
    if (!PoleDanychObiektu(*this, a[0], a[1], zbior))
        return "null";
    WL_PoleDanych_Zapisz(a[0], a[1], a[2]);
    // What was changed, never the value: it may be medical data.
    const std::string wpis = "Moduł zewnętrzny " + FIdentZewnetrzny + " zapisał pole " + a[1] + " zbioru " + a[0];
    if (kontekst_.Log)
        kontekst_.Log(wpis);
    else if (TQelProgram* program = TQelProgram::Current())
        program->LogAppend(wpis);
    return "null";
}

// ------------------------------------------------------------ pregnancy

void TobjPrzychodni::WL_NowaWizyta(const std::string& AIdent)
{
    if (AIdent != kGinekologia)
        return;
    TQelClientDataSet& rp = dmRuchPrzychodni().RuchPrzychodni;
    if (!rp.Active() || rp.IsEmpty())
        return;
    // A missing visit date becomes 0, which makes the later test poprzednia >= dzien true for any
    // earlier visit found, so nothing is calculated.
    const TDateTime dzien = rp.FieldByName("PRZ_DATA").IsNull() ? 0 : DateOf(rp.FieldByName("PRZ_DATA").AsDateTime());
    const std::int64_t pacjent = rp.FieldByName("PACJENT").AsInteger();
    const std::int64_t zaklad = rp.FieldByName("ZAKLAD").AsInteger();
    // The newest other visit: the current one may already be stored.
    const std::int64_t biezaca = rp.FieldByName("ID_NFZ").IsNull() ? 0 : rp.FieldByName("ID_NFZ").AsInteger();
    // The newest visit is the one with the highest id_nfz, not the latest date. The left join
    // keeps a visit that has no history row, so an older visit is not taken in its place.
    Zapytanie().QuickExecSQL("SELECT FIRST 1 RP.PRZ_DATA, H.DANE FROM RuchPrzychodni RP LEFT JOIN Historia H "
                             "ON H.klucz = RP.badanie WHERE RP.pacjent = ? AND RP.zaklad = ? AND RP.id_nfz <> ? "
                             "ORDER BY RP.id_nfz DESC",
                             {}, {Variant(pacjent), Variant(zaklad), Variant(biezaca)});
    TDateTime poprzednia = 0;
    std::string dane;
    if (!Zapytanie().IsEmpty()) {
        DataSetField& d = Zapytanie().FieldByName("PRZ_DATA");
        poprzednia = d.IsNull() ? 0 : DateOf(d.AsDateTime());
        dane = Zapytanie().FieldByName("DANE").AsString();
    }
    Zapytanie().Close();
    // The earlier visit must have a date and fall on a day before this one; a second visit on the
    // same day carries nothing over.
    if (poprzednia <= 0 || poprzednia >= dzien)
        return;
    const TDateTime ostMies = CzytajDate(TQelParamList(dane).ReadAsString("MEMDANE", "CZ_OSTMIES"));
    if (ostMies <= 0)
        return;
    Ciaza(ostMies, dzien);
    // The date is carried over even when Ciaza wrote nothing because the week count was out of
    // range.
    WL_PoleDanych_Zapisz("PlikDoWorda_D", "MEMDANE;CZ_OSTMIES", FormatDateTime(FormatDatyProgramu(), ostMies));
}

void TobjPrzychodni::WL_PrzedZapisemWizyty(const std::string& AIdent)
{
    if (AIdent != kGinekologia)
        return;
    TDateTime ostMies = 0;
    try {
        const Variant v = WL_PoleDanych_Pobierz("PlikDoWorda_D", "MEMDANE;CZ_OSTMIES");
        // The entry may come back as a date, a number or text, depending on how it was stored;
        // text goes through the same date reading as a module's input. Null leaves 0, and the
        // calculated fields are then left as they are.
        if (v.Kind() == VariantKind::DateTime || v.Kind() == VariantKind::Float || v.Kind() == VariantKind::Integer)
            ostMies = v.AsDateTime();
        else if (!v.IsNull())
            ostMies = CzytajDate(v.AsString());
    } catch (...) {
        ostMies = 0;   // whatever is stored there, the save goes on
    }
    if (ostMies <= 0)
        return;
    TQelClientDataSet& rp = dmRuchPrzychodni().RuchPrzychodni;
    if (!rp.Active() || rp.IsEmpty() || rp.FieldByName("PRZ_DATA").IsNull())
        return;
    Ciaza(ostMies, DateOf(rp.FieldByName("PRZ_DATA").AsDateTime()));
}

void TobjPrzychodni::Ciaza(TDateTime AOstMies, TDateTime ADataB)
{
    // Whole days between the two dates, time of day removed. For 95 days: 13 full weeks, trimester
    // 2, and day 95 - 91 = 4.
    const double dni = std::floor(DateOf(ADataB) - DateOf(AOstMies));
    const int tygodnie = static_cast<int>(std::floor(dni / 7));
    // Weeks 3 to 42 correspond to 21 to 300 days. A visit dated before AOstMies gives a negative
    // count and also stops here, so the day remainder below lies between 0 and 6.
    if (tygodnie < 3 || tygodnie > 42)
        return;
    // Full weeks up to 12 give 1, 13 to 26 give 2, and 27 or more give 3.
    const int trymestr = tygodnie <= 12 ? 1 : tygodnie > 26 ? 3 : 2;
    const int dzien = static_cast<int>(dni) - 7 * tygodnie;
    WL_PoleDanych_Zapisz("PlikDoWorda_D", "MEMDANE;CZ_TYDZ", std::to_string(tygodnie));
    WL_PoleDanych_Zapisz("PlikDoWorda_D", "MEMDANE;CZ_TRYM", std::to_string(trymestr));
    WL_PoleDanych_Zapisz("PlikDoWorda_D", "MEMDANE;CZ_DZIEN", std::to_string(dzien));
    // The date is 280 days, or 40 weeks, after AOstMies, and does not depend on the visit date.
    WL_PoleDanych_Zapisz("PlikDoWorda_D", "MEMDANE;CZ_PTP", FormatDateTime(FormatDatyProgramu(), DateOf(AOstMies) + 280));
}

} // namespace qel
