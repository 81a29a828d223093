#pragma once
// "Wybór instalacji NFZ": the NFZ installations by branch. The key taken is
// the look-up's result; a caller handing over its installations module as
// the named object "InstalacjeNFZ" of the parameter object gets it opened on
// the installation taken.
#include "QelForms.h"
#include "QelOpenData.h"

#include <memory>

namespace qel {

class TdmInstalacjeNFZ;

class InstalacjaDoModulu : public QelObject {
public:
    explicit InstalacjaDoModulu(TdmInstalacjeNFZ& modul) : Modul(modul) {}
    TdmInstalacjeNFZ& Modul;
};

class TskInstalacjeNFZ : public TqelSeekForm {
    Q_OBJECT
public:
    explicit TskInstalacjeNFZ(QWidget* parent = nullptr);
    ~TskInstalacjeNFZ() override;

    void Install() override;
    void OpenData(bool refresh) override;
    void SetResult() override;
    TQelClientDataSet* DataSet() const override;

private:
    std::unique_ptr<TdmInstalacjeNFZ> dm_;
};

} // namespace qel
