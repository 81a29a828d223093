/*
 * Shows a look-up of medical devices filtered by two drop-down lists and opens the chosen device
 * in a module the caller supplies. Install creates the data module and reads the first list; after
 * that a changed filter goes through Search to OpenData, which copies both filters into warunki_
 * and reads again. SetResult passes the chosen key on.
 */
#include "sAparaturaMedyczna.h"

#include "QelControls.h"
#include "QelErrors.h"
#include "QelProgram.h"
#include "dAparaturaMedyczna.h"
#include "dSystem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace qel {

TskAparaturaMedyczna::TskAparaturaMedyczna(QWidget* parent) : TqelSeekForm(parent)
{
    setObjectName("skAparaturaMedyczna");
    setWindowTitle(QStringLiteral("Wybór aparatu medycznego"));
    SeekEdit()->hide();
    ResultKeyField = "KLUCZ";
    GridColumns = {{"IDENT", "Ident"}, {"NAZWA", "Nazwa"}, {"OpisOsoby", "Dyżury dla"}};
    GridColumnWidths = {{"NAZWA", 360}};

    auto* filtry = new QHBoxLayout;
    auto lista = [&](const char* name, const QString& caption) {
        auto* box = new TQelComboBox(Client());
        box->setObjectName(name);
        auto* label = new QLabel(caption, Client());
        label->setBuddy(box);
        filtry->addWidget(label);
        filtry->addWidget(box);
        // Attached before the filters get their values, so Search has to ignore changes made
        // before the window is installed.
        box->OnChange = [this](TQelComboBox&) { Search(); };
        return box;
    };
    aktywny_ = lista("cbAktywny", QStringLiteral("Aktywność"));
    aktywny_->SetLocalDictionary({"T=Aktywny", "N=Nieaktywny"});
    typ_ = lista("cbTyp", QStringLiteral("Rodzaj"));
    // Every kind, or one of the program's dictionary.
    std::vector<std::string> rodzaje{"="};
    if (TQelProgram* program = TQelProgram::Current())
        if (const ParamSection* section = program->ProgramParams().FindSection("RodzajeAparatowMedycznych")) {
            const std::vector<std::string> lines = section->Lines();
            rodzaje.insert(rodzaje.end(), lines.begin(), lines.end());
        }
    typ_->SetLocalDictionary(rodzaje);
    filtry->addStretch(1);
    ClientLayout()->insertLayout(0, filtry);
    resize(640, 480);
}

TskAparaturaMedyczna::~TskAparaturaMedyczna() = default;

TQelClientDataSet* TskAparaturaMedyczna::DataSet() const
{
    // Null until Install has created the data module.
    return dm_ ? &dm_->AparaturaMedyczna : nullptr;
}

void TskAparaturaMedyczna::Search()
{
    // Until installation ends dm_ may not exist, and Install does the first reading itself.
    if (!Installed())
        return;
    try {
        RefreshData();
    } catch (const std::exception& e) {
        // Errors are shown here, because an exception must not escape into Qt's event handling.
        ShowActionError(e);
    }
}

void TskAparaturaMedyczna::Install()
{
    if (!Installed()) {
        if (!dmSystem())
            throw Error("Brak połączenia z bazą danych");
        dm_ = std::make_unique<TdmAparaturaMedyczna>(*dmSystem());
        warunki_.SetState("SZUKANIE");
        // Set before OpenData, so the first list already holds active devices only.
        aktywny_->SetValue("T");
        aktywny_->SetInit("T");
        OpenData(false);
    }
    TqelSeekForm::Install();
}

// Needs dm_, so Install must have created it.
void TskAparaturaMedyczna::OpenData(bool refresh)
{
    warunki_.FieldByName("Aktywny").SetValue(Variant(aktywny_->GetValue()));
    warunki_.FieldByName("TypAparatuMedycznego").SetValue(Variant(typ_->GetValue()));
    // The list is read anew: a refresh must show the filters' rows too.
    (void)refresh;
    dm_->AparaturaOtworz(warunki_);
}

void TskAparaturaMedyczna::SetResult()
{
    const std::int64_t klucz = SeekResultKey();
    if (klucz <= 0)
        return;
    // The caller takes part by putting an AparatDoModulu named "Aparatura" in the parameter
    // object. Without one, nothing is opened here.
    if (TQelOpenDataObject* param = ParamObject())
        if (auto* cel = param->GetQelObjectAs<AparatDoModulu>("Aparatura"))
            cel->Modul.AparaturaOtworz(klucz);
}

} // namespace qel
