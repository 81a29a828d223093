/*
 * Helpers for forms that work on the archive: they fill two year lists, create the archive module
 * on the current database session and connect it on request. The lists must be filled before the
 * module is created, because creating it also selects a year in them.
 */
#include "ArchiwumFormularzy.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelForms.h"
#include "QelPasswordHash.h"
#include "QelProgram.h"
#include "QelUserInteraction.h"
#include "dArchiwum.h"
#include "dDataBase.h"

#include <QComboBox>

#include <algorithm>

namespace qel {

namespace {

// A year missing from the list leaves the selection as it was.
void UstawRok(QComboBox* box, int rok)
{
    const int i = box->findText(QString::number(rok));
    if (i >= 0)
        box->setCurrentIndex(i);
}

} // namespace

int BiezacyRokArchiwum()
{
    int y = 0, m = 0, d = 0;
    DecodeDate(Now(), y, m, d);
    return y;
}

void LataArchiwum(QComboBox* odRoku, QComboBox* doRoku)
{
    const int rok = BiezacyRokArchiwum();
    // Both ends count, giving 21 years: in 2026 the lists run from 2006 to 2026.
    for (int y = rok - 20; y <= rok; ++y) {
        odRoku->addItem(QString::number(y));
        doRoku->addItem(QString::number(y));
    }
}

std::unique_ptr<TdmArchiwum> ModulArchiwum(std::string& adres, QComboBox* odRoku, QComboBox* doRoku)
{
    TQelProgram* program = TQelProgram::Current();
    // An address passed in wins; an empty one is filled from the settings for the caller too.
    if (adres.empty() && program)
        adres = program->ProgramVariables().ReadAsString("Firma", "BazaArchiwum", "");
    TdmDataBase* session = dmDataBase();
    if (!session)
        throw Error("Brak połączenia z bazą danych");
    auto archiwum = std::make_unique<TdmArchiwum>(*session, adres);
    // The later of the two: in 2026 a start in 2010 gives 2024, one in 2025 gives 2025.
    const int rok = std::max(program ? program->StartedYear() : 0, BiezacyRokArchiwum() - 2);
    UstawRok(odRoku, rok);
    UstawRok(doRoku, rok);
    return archiwum;
}

bool PolaczArchiwum(TdmArchiwum& archiwum, bool komunikat)
{
    if (archiwum.Polaczone())
        return true;
    std::string haslo;
    auto brak = [komunikat] {
        if (komunikat)
            ErrorMessage(kBrakDostepuDoArchiwum);
        return false;
    };
    // On a server the archive needs the user's password, which the
    // program does not keep: asked here and wiped at once.
    if (archiwum.NaSerwerze() && !AskSecret("Hasło użytkownika do bazy archiwum", haslo))
        return brak();
    try {
        archiwum.OtwarcieArchiwum(haslo);
        WipeString(haslo);
    } catch (const std::exception&) {
        // An exception skips the wipe above, so it is repeated here.
        WipeString(haslo);
        return brak();
    }
    return archiwum.Polaczone();
}

} // namespace qel
