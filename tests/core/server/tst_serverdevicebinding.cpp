#include "core/server/zserverdevicebinding_p.h"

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

} // namespace
