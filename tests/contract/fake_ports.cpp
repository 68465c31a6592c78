// The contract cases on the recording fake the logic's unit tests run on.
#include "fake_platform.h"
#include "platform/win_values.h"
#include "port_contract.h"

namespace zorvik::contract {
namespace {

constexpr char NoExportLibrary[] = "C:\\Zorvik\\no_export\\zorvik_no_export.dll";

class FakePorts final : public PortSet {
 public:
  FakePorts() { fake_.libraries[NoExportLibrary] = {}; }

  WindowPort& window() override { return fake_; }
  MessageLoopPort& loop() override { return fake_; }
  TrayPort& tray() override { return fake_; }
  MenuPort& menu() override { return fake_; }
  BrowserPort& browser() override { return fake_; }
  LibraryPort& library() override { return fake_; }
  ProcessPort& process() override { return fake_; }
  HandOffPort& handOff() override { return fake_; }

  // The fake's box shows what MessageBoxA would for the flags: the symbol MB_ICONERROR asks for
  // and MB_OK's one button.
  void dismissNextMessageBox(std::function<void(const ShownBox&)> look) override {
    fake_.whileMessageBoxShown = [this, look](WindowHandle owner, const std::string& caption,
                                              std::uint32_t flags) {
      fake_.whileMessageBoxShown = nullptr;
      look(ShownBox{caption, owner, (flags & win::MbIconError) != 0, 1});
    };
  }
  std::string libraryWithoutTheExport() override { return NoExportLibrary; }
  std::optional<std::vector<std::string>> defaultBrowserLog() override {
    return fake_.defaultBrowserAddresses;
  }

 private:
  fake::FakePlatform fake_;
};

INSTANTIATE_TEST_SUITE_P(Fake, PortContract,
                         testing::Values(PortSetFactory{
                             "Fake", [] { return std::make_unique<FakePorts>(); }}),
                         factoryName);

}  // namespace
}  // namespace zorvik::contract
