package net.quorvane.ads;

// The video network's side of the bridge: the reward comes back on a
// thread of the network's own.
public final class AdsManager {
    private AdsManager() {}

    public static native void callRewardedCoins(int amount, String type);

    // Reports `times` rewards from one new Java thread and waits for it.
    public static void rewardFromThread(final int amount, final String type, final int times)
            throws InterruptedException {
        Thread network = new Thread(() -> {
            for (int i = 0; i < times; i++) callRewardedCoins(amount, type);
        }, "ads-network");
        network.start();
        network.join();
    }
}
