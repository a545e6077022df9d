package net.quorvane.kestrune;

// An activity that has none of the methods, or has them with other shapes:
// every native call must come back empty or false.
public final class BareActivity {
    private BareActivity() {}

    public static int deviceName() { return 7; }

    public static String userAgent(String unused) { return "wrong shape"; }

    public String deviceUniqueId() { return "not static"; }

    public static String createUUID() { throw new IllegalStateException("no uuid here"); }
}
