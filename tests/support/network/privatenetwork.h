#pragma once

/// The host's own address in the private network, besides 127.0.0.1.
constexpr char PrivateNetworkAddress[] = "192.0.2.1";

/// For a test that broadcasts, or needs a fixed port. Begin it with
///
///     if (!inPrivateNetwork())
///         return;
///
/// The call runs the test again, in a process whose network is nothing but a loopback interface, and is true only
/// there. The calling test takes over the result, and fails where the system allows no network namespace.
[[nodiscard]] bool inPrivateNetwork();
