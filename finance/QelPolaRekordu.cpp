/*
 * Values, formats and definitions are handled here by walking a dataset's fields and deciding for
 * each by its name, kind and type. Names are brought to upper case before they are compared or
 * used as keys, so callers may write them in any case. Display formats live in the field
 * definitions, edit formats in the dataset's custom state, and the latter are derived from the
 * former, so display formats must be set first. Two lookups at the end turn weekday digits and a
 * resource key into readable text.
 */
#include "QelPolaRekordu.h"

#include "QelClientDataSet.h"
#include "QelCodePages.h"
#include "QelDataSetProvider.h"
#include "QelFields.h"
#include "QelParamList.h"
#include "QelText.h"

#include <vector>

namespace qel {

namespace {

// The name must already be in upper case; only the list is converted here. Separators on both
// sides prevent partial hits: ",AB," does not contain ",A,". The list therefore needs a separator
// at both ends too, as "A,B" would match neither name. An empty list matches nothing.
bool NaLiscie(const std::string& lista, const std::string& separator, const std::string& nazwa)
{
    return UpperCase(lista).find(separator + nazwa + separator) != std::string::npos;
}

// Keeps the target's controls quiet during a copy, also when it raises.
class CiszaKontrolek {
public:
    // The disable and enable calls must stay paired, which is why copying is forbidden: a copy
    // would enable the controls once more than they were disabled.
    explicit CiszaKontrolek(TQelClientDataSet& ds) : ds_(ds) { ds_.DisableControls(); }
    ~CiszaKontrolek() { ds_.EnableControls(); }
    CiszaKontrolek(const CiszaKontrolek&) = delete;
    CiszaKontrolek& operator=(const CiszaKontrolek&) = delete;

private:
    TQelClientDataSet& ds_;
};

} // namespace

void KopiujPolaRekordu(TQelClientDataSet& Zrodlo, TQelClientDataSet& Cel, const std::string& TylkoPola,
                       bool ZPustymi, bool TylkoPuste, const std::string& PomijanePola, bool Konwersja,
                       bool TezNiedanych)
{
    CiszaKontrolek cisza(Cel);
    for (int i = 0; i < Zrodlo.FieldCount(); ++i) {
        DataSetField& z = Zrodlo.Fields(i);
        if (z.IsNull() && !ZPustymi)
            continue;
        const std::string n = UpperCase(z.FieldName());
        // Tested before TylkoPola, so a field named in both lists is skipped.
        if (NaLiscie(PomijanePola, ",", n))
            continue;
        if (!TylkoPola.empty() && !NaLiscie(TylkoPola, ",", n))
            continue;
        DataSetField* c = Cel.FindField(n);
        // A source field without a counterpart in the target is passed over silently, so records
        // of different layouts can be copied. With TylkoPuste a target holding 5 keeps it even if
        // the source has 7.
        if (!c || (c->FieldKind() != TFieldKind::fkData && !TezNiedanych) || (TylkoPuste && !c->IsNull()))
            continue;
        // The target's type chooses the accessor, so an integer source reaches a string field as
        // text. Types without a case, such as ftBoolean, go over as a plain value, without the DOS
        // 852 conversion.
        switch (c->DataType()) {
        case TFieldType::ftString:
        case TFieldType::ftMemo:
            c->SetAsString(Konwersja ? TranslateDOS852(z.AsString(), false) : z.AsString());
            break;
        case TFieldType::ftInteger:
            c->SetAsInteger(z.AsInteger());
            break;
        case TFieldType::ftFloat:
        case TFieldType::ftCurrency:
            c->SetAsFloat(z.AsFloat());
            break;
        case TFieldType::ftDateTime:
        case TFieldType::ftDate:
            c->SetAsDateTime(z.AsDateTime());
            break;
        default:
            c->SetValue(z.Value());
            break;
        }
    }
}

// Existing values are overwritten even when the section lacks the key, because the default is
// written then; name a field in PomijanePola to keep it. That list uses ";", unlike the "," of
// KopiujPolaRekordu.
void ParametryDoPol(TQelClientDataSet& DataSet, const TQelParamList& Parametry, const std::string& Sekcja,
                    const std::string& PomijanePola)
{
    for (int i = 0; i < DataSet.FieldCount(); ++i) {
        DataSetField& f = DataSet.Fields(i);
        if (f.FieldKind() != TFieldKind::fkData)
            continue;
        const std::string n = UpperCase(f.FieldName());
        if (NaLiscie(PomijanePola, ";", n))
            continue;
        switch (f.DataType()) {
        case TFieldType::ftString:
            f.SetAsString(Parametry.ReadAsString(Sekcja, n, ""));
            break;
        case TFieldType::ftSmallint:
        case TFieldType::ftInteger:
            f.SetAsInteger(Parametry.ReadAsInteger(Sekcja, n, 0));
            break;
        case TFieldType::ftBoolean:
            f.SetAsBoolean(Parametry.ReadAsBoolean(Sekcja, n, false));
            break;
        case TFieldType::ftFloat:
        case TFieldType::ftCurrency:
            f.SetAsFloat(Parametry.ReadAsFloat(Sekcja, n, 0));
            break;
        case TFieldType::ftDateTime:
            f.SetAsDateTime(Parametry.ReadAsDateTime(Sekcja, n, 0));
            break;
        // Types not listed above, such as ftMemo and ftDate, keep their current value.
        default:
            break;
        }
    }
}

void DefiniujPole(TQelClientDataSet& DataSet, const std::string& FieldName, TFieldType Typ, TFieldKind Kind,
                  const std::string& DisplayLabel, int Size)
{
    TQelFieldDef def;
    def.Name = FieldName;
    def.DataType = Typ;
    def.Kind = Kind;
    def.DisplayLabel = DisplayLabel;
    // A size of 0 or less leaves the definition's own default, which suits types that have no
    // length.
    if (Size > 0)
        def.Size = Size;
    DataSet.AddFieldDef(def);
}

// The name doubles as the display label. Size comes third here but last in DefiniujPole.
void DodajPole(TQelClientDataSet& DataSet, const std::string& Name, int Size, TFieldType Typ, TFieldKind Kind)
{
    DefiniujPole(DataSet, Name, Typ, Kind, Name, Size);
}

void UstawFormatDatyICzasu(TQelClientDataSet& DataSet, const std::string& DateTimeFormat)
{
    if (DateTimeFormat.empty())
        return;
    for (int i = 0; i < DataSet.FieldCount(); ++i) {
        // Taken by reference, so the format set below changes the dataset's definition itself. A
        // format already present is respected.
        TQelFieldDef& def = DataSet.FieldDefByName(DataSet.Fields(i).FieldName());
        if ((def.DataType == TFieldType::ftDateTime || def.DataType == TFieldType::ftDate) &&
            def.DisplayFormat.empty())
            def.DisplayFormat = DateTimeFormat;
    }
}

// Unlike the date routine, this replaces a format that a field already has.
void UstawFormatKwot(TQelClientDataSet& DataSet)
{
    for (int i = 0; i < DataSet.FieldCount(); ++i) {
        TQelFieldDef& def = DataSet.FieldDefByName(DataSet.Fields(i).FieldName());
        if (def.DataType == TFieldType::ftFloat || def.DataType == TFieldType::ftCurrency)
            def.DisplayFormat = kFormatKwot;
    }
}

// Reading and writing both convert the field name to upper case; changing one side alone would
// make stored formats unfindable.
std::string FormatEdycji(TQelClientDataSet& DataSet, const std::string& Pole)
{
    return DataSet.GetQelDataSetCustomState().ReadAsString(kSekcjaFormatowEdycji, UpperCase(Pole));
}

void UstawFormatEdycji(TQelClientDataSet& DataSet, const std::string& Pole, const std::string& Format)
{
    DataSet.GetQelDataSetCustomState().WriteAsString(kSekcjaFormatowEdycji, UpperCase(Pole), Format);
}

// Call it after UstawFormatKwot or another source of display formats, since fields without one are
// skipped. An edit format set earlier is kept, so a second call changes nothing already set.
void UstawFormatEdycjiKwot(TQelClientDataSet& DataSet)
{
    for (int i = 0; i < DataSet.FieldCount(); ++i) {
        const std::string nazwa = DataSet.Fields(i).FieldName();
        TQelFieldDef& def = DataSet.FieldDefByName(nazwa);
        if ((def.DataType != TFieldType::ftFloat && def.DataType != TFieldType::ftCurrency) ||
            def.DisplayFormat.empty() || !FormatEdycji(DataSet, nazwa).empty())
            continue;
        // "### ### ##0.00" becomes "########0.00".
        std::string bezOdstepow;
        for (char ch : def.DisplayFormat)
            if (ch != ' ')
                bezOdstepow += ch;
        UstawFormatEdycji(DataSet, nazwa, bezOdstepow);
    }
}

std::string NazwyDniTygodnia(const std::string& Dni)
{
    static const char* const kDni[] = {"Po", "Wt", "Śr", "Cz", "Pi", "So", "Ni"};
    std::string wynik;
    std::string reszta = Dni;
    while (!reszta.empty()) {
        const std::string element = CutToken(reszta, ";");
        // An empty item ends the list, so "1;;3" gives "Po", while "1;9;3" merely skips the 9 and
        // gives "Po,Śr".
        if (element.empty())
            break;
        const char c = element[0];
        // The range test also protects the table access: '1' maps to index 0 and '7' to 6, the
        // last entry.
        if (c >= '1' && c <= '7')
            AppendWithSeparator(wynik, ",", kDni[c - '1']);
    }
    return wynik;
}

std::string OsobaZasobu(TQelClientDataSet& Query, const std::string& Zasob)
{
    // The cut is at the first "=", so a description may contain more of them. "S1 = opis" gives
    // the key "S1", and a line without "=" is taken whole as the key.
    const std::size_t rowna = Zasob.find('=');
    const std::string klucz = Trim(rowna == std::string::npos ? Zasob : Zasob.substr(0, rowna));
    Query.QuickExecSQL(std::vector<std::string>{"SELECT O.Nazwisko, O.Imie", "FROM Zasoby Z, Osoby O",
                                                "WHERE O.Klucz = Z.Osoba AND Z.Zasob = ?"},
                       std::string(), {Variant(klucz)});
    std::string wynik;
    // A resource with no matching person yields no row and so an empty text. Both parts are
    // trimmed separately, which leaves a single blank between surname and first name.
    if (Query.RecordCount() > 0)
        wynik = Trim(TranslateDOS852(Query.FieldByName("NAZWISKO").AsString(), false)) + " " +
                Trim(TranslateDOS852(Query.FieldByName("IMIE").AsString(), false));
    Query.Close();
    return wynik;
}

} // namespace qel
