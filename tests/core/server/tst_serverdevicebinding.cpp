#include "core/server/zserverdevicebinding_p.h"
#include "tests/support/scripteddevice.h"

#include <gmock/gmock.h>

namespace {

TEST(ServerDeviceBinding, OpensADeviceOnlyForARequestThatIsStillStanding)
{
    ZTcpServer server;
    ZServerDeviceBinding binding(&server, [] {});
    EXPECT_FALSE(binding.canReopen());
    EXPECT_EQ(binding.reopen(), nullptr);

    int opened = 0;
    binding.setOpener([&opened]() -> ZMarviloxDevice * {
        ++opened;
        return nullptr;
    });
    EXPECT_TRUE(binding.canReopen());
    EXPECT_EQ(binding.reopen(), nullptr);
    EXPECT_EQ(opened, 0);

    // A second request while the first waits takes its place, and the reopening is not begun twice.
    EXPECT_FALSE(binding.requestReconnect({3}));
    EXPECT_TRUE(binding.requestReconnect({5}));
    binding.withdrawReconnect();
    binding.reopen();
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(binding.finishReopening(), std::nullopt);

    EXPECT_FALSE(binding.requestReconnect({}));
    EXPECT_TRUE(binding.requestReconnect({7}));
    binding.reopen();
    EXPECT_EQ(opened, 1);
    const std::optional<ZServerDeviceBinding::ReconnectRequest> request = binding.finishReopening();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->clientId, 7);
    EXPECT_EQ(binding.finishReopening(), std::nullopt);
    EXPECT_FALSE(binding.requestReconnect({}));
}

TEST(ServerDeviceBinding, KeepsTheStateOfTheServedDeviceUntilItIsReleased)
{
    ZTcpServer server;
    ZServerDeviceBinding binding(&server, [] {});
    auto *first = new ScriptedDevice;
    binding.serve(first);
    EXPECT_FALSE(binding.isBound());
    EXPECT_FALSE(binding.isReadingEnvironment());

    const QObject receiver;
    int writes = 0;
    binding.keep(QObject::connect(first, &ZMarviloxDevice::variableWritten, &receiver, [&writes] { ++writes; }));
    binding.markBound();
    binding.beginReadingEnvironment();
    EXPECT_TRUE(binding.isReadingEnvironment());
    binding.finishReadingEnvironment({{SV::StartFrequency, 900}, {SV::SweepTime, 50}});
    EXPECT_FALSE(binding.isReadingEnvironment());
    EXPECT_TRUE(binding.isBound());
    EXPECT_EQ(binding.environment(), (QMap<vid_t, float>{{SV::StartFrequency, 900}, {SV::SweepTime, 50}}));
    first->setVariable(SV::AttenuationFactor, 10);
    EXPECT_EQ(writes, 1);

    // Cut off, the device is still served as it was, but no longer heard.
    binding.cutOff();
    first->setVariable(SV::AttenuationFactor, 20);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(binding.device(), first);
    EXPECT_TRUE(binding.isBound());

    const std::shared_ptr<const ZServedDevice> old = binding.release();
    ASSERT_TRUE(old);
    EXPECT_TRUE(old->released);
    EXPECT_EQ(old->environment.size(), 2);
    EXPECT_FALSE(binding.served());
    EXPECT_FALSE(binding.isBound());
    EXPECT_TRUE(binding.environment().isEmpty());

    binding.serve(new ScriptedDevice);
    EXPECT_FALSE(binding.isBound());
    EXPECT_FALSE(binding.isReadingEnvironment());
    EXPECT_TRUE(binding.environment().isEmpty());
}

} // namespace
