// The contract cases on the recording fake the logic's unit tests run on.
#include "fake_platform.h"
#include "port_contract.h"

namespace zorvik::contract {
namespace {

class FakePorts final : public PortSet {
 public:
  WindowPort& window() override { return fake_; }
  MessageLoopPort& loop() override { return fake_; }
  TrayPort& tray() override { return fake_; }
  MenuPort& menu() override { return fake_; }

 private:
  fake::FakePlatform fake_;
};

INSTANTIATE_TEST_SUITE_P(Fake, PortContract,
                         testing::Values(PortSetFactory{
                             "Fake", [] { return std::make_unique<FakePorts>(); }}),
                         factoryName);

}  // namespace
}  // namespace zorvik::contract
