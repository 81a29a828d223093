/*
 * Writes one prescription, number 500, with its item into the parties' test database and builds an
 * exchange module over it. The constructor inserts the rows and prepares the context; Modul then
 * opens the datasets on one item, loads the parties and connects everything by plain pointers. The
 * module therefore depends on this object's members and must not outlive it. Modul can be called
 * again for another item, which replaces the parties and the module.
 */
#include "support/ReceptaDatabase.h"

#include "QelDateTime.h"

namespace qel::test {

namespace {

Variant T(const char* s) { return Variant(std::string(s)); }

// The changes win over the base, and columns the base lacks are added: a change of ILOSC to "5"
// replaces the "2" and leaves the other columns alone.
Row Merged(Row base, const Row& changes)
{
    for (const auto& [k, v] : changes)
        base[k] = v;
    return base;
}

} // namespace

// params starts as a copy of the database's parameters, which works because db is declared before
// it and so is built first.
ReceptaDatabase::ReceptaDatabase(const Row& naglowekRow, const Row& pozycjaRow, const std::string& legitymacja)
    : params(db.params)
{
    params.WriteAsString("JednostkiMiaryLekow", "OP", "opakowanie");
    params.WriteAsString("JednostkiMiaryLekow", "G", "gram");
    // The header below refers to these rows by key, so they are written first.
    db.Firma();
    db.Zaklad();
    db.Osoba();
    db.Pacjent();
    db.Insert("NAGLOWEKRECEPTY",
              Merged({{"KLUCZ", Variant(500)},
                      {"PACJENT", Variant(1000)},
                      {"POBYT", Variant(1)},
                      {"ZAKLAD", Variant(10)},
                      {"LEKARZ", Variant(100)},
                      {"DATAWYSTAWIENIA", Variant::FromDateTime(EncodeDate(2021, 3, 5))},
                      {"DATAREALIZACJI", Variant::FromDateTime(EncodeDate(2021, 3, 5))},
                      {"KASACHORYCH", T("07")},
                      {"TYPRECEPTY", T("8")}},
                     naglowekRow));
    db.Insert("RECEPTY", Merged({{"RECEPTA", Variant(500)},
                                 {"POZYCJA", Variant(1)},
                                 {"POBYT", Variant(1)},
                                 {"PRODUKT", Variant(77)},
                                 {"KOD", T("0123456")},
                                 {"KOD_KRESKOWY", T("5909990000001")},
                                 {"TYP_PRODUKTU", T("G")},
                                 {"NAZWAIOPIS", T("Amlodipinum 5 mg, 28 tabl.")},
                                 {"NAZWA", T("Amlodipinum")},
                                 {"DAWKA", T("5 mg")},
                                 {"POSTAC", T("tabletki")},
                                 {"WOPAKOWANIU", T("28 tabl.")},
                                 {"ILOSC", T("2")},
                                 {"JM", T("op")},
                                 {"DAWKOWANIE", T("1 tabl.\r\nrano")},
                                 {"ODPLATNOSC", T("30")}},
                                pozycjaRow));
    // The EAN equals the item's KOD_KRESKOWY, which is how the base item has a counterpart in the
    // register.
    Produkt("100000001", "1", "5909990000001", 28, "tabl.");
    // Without a document the memo dataset is never opened, and Modul then passes a null pointer
    // for it.
    if (!legitymacja.empty()) {
        memo.AddField("Legitymacja", TFieldType::ftString, 30);
        memo.CreateDataSet();
        memo.Append();
        memo.FieldByName("Legitymacja").SetAsString(legitymacja);
        memo.Post();
    }
    context = db.Context();
    // Points at this object's own member, so that the units added above are seen. Copying or
    // moving the object would leave the pointer at the old place.
    context.Params = &params;
}

void ReceptaDatabase::Produkt(const std::string& idprod, const std::string& idopak, const std::string& ean,
                              int wielkosc, const std::string& jm)
{
    db.Insert("PRODUKTY_LECZNICZE", {{"IDPROD", Variant(idprod)},
                                     {"IDOPAK", Variant(idopak)},
                                     {"EAN", Variant(ean)},
                                     {"TYP", T("P")},
                                     {"WIELKOSC", Variant(wielkosc)},
                                     {"JM", Variant(jm)}});
}

TdmE_recepta& ReceptaDatabase::Modul(int numer)
{
    // Made once and shared by both datasets in later calls.
    if (!provider)
        provider = std::make_unique<TQelSqlProvider>(db.db->Db());
    naglowek.Close();
    naglowek.SetProvider(provider.get());
    naglowek.QuickExecSQL("SELECT * FROM NAGLOWEKRECEPTY WHERE KLUCZ = ?", {}, {Variant(500)});
    pozycja.Close();
    pozycja.SetProvider(provider.get());
    // P1_NUMER is not read from the table: the constant is selected under that name, the same for
    // every item. The parameters follow the question marks: number, prescription, item.
    pozycja.QuickExecSQL("SELECT R.*, CAST(? AS VARCHAR(22)) AS P1_NUMER FROM RECEPTY R WHERE RECEPTA = ? AND POZYCJA = ?",
                         {}, {Variant(std::string(kNumerPozycji)), Variant(500), Variant(numer)});
    // Everything from here on is created afresh, so references to the parties or the module from
    // an earlier call are no longer valid. zaklad is built on the new firma.
    firma = std::make_unique<TP1_Firma>(context);
    zaklad = std::make_unique<TP1_zaklad>(context, *firma);
    lekarz = std::make_unique<TP1_LekarzPiel>(context);
    lekarz->PobierzDane(100, "", false);
    pacjent = std::make_unique<TP1_Pacjent>(context, db.PacjentDataSet(), memo.Active() ? &memo : nullptr, &naglowek);
    modul = std::make_unique<TdmE_recepta>(context);
    modul->Firma = firma.get();
    modul->Zaklad = zaklad.get();
    modul->Lekarz = lekarz.get();
    modul->Pacjent = pacjent.get();
    modul->Naglowek = &naglowek;
    modul->Recepty = &pozycja;
    // A fixed day, three days after the base header's issue date of 5 March, keeps the results
    // independent of the clock.
    modul->Dzis = EncodeDate(2021, 3, 8);
    // Raised only now, so a test that catches the error can still use the modul member. The first
    // party with errors throws, and those after it are not asked.
    firma->WywalBledy();
    zaklad->WywalBledy();
    lekarz->WywalBledy();
    pacjent->WywalBledy();
    return *modul;
}

} // namespace qel::test
