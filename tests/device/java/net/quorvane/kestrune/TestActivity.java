package net.quorvane.kestrune;

// Stands in for the app's activity: the static methods the native library
// calls, with answers a test can check and a record of what it was given.
public final class TestActivity {
    public static final String DEVICE_ID = "id-\u00e9\u00e8-\u4e2d\u6587-\ud83e\udd8a";
    public static final String DEVICE_NAME = "Pixel \u00c9t\u00e9 \u0424\u043e\u043a\u0441";
    public static final String USER_AGENT = "Mozilla/5.0 (Linux; Android 14) \u2603";

    public static String userAgentOverride;
    public static String lastUrl;
    public static String[] lastEmail;
    public static boolean movieReady;
    public static int moviesStarted;
    public static int uuidCalls;

    private TestActivity() {}

    public static String deviceUniqueId() { return DEVICE_ID; }

    public static String deviceName() { return DEVICE_NAME; }

    public static String userAgent() {
        return userAgentOverride != null ? userAgentOverride : USER_AGENT;
    }

    public static String createUUID() {
        uuidCalls++;
        return java.util.UUID.randomUUID().toString();
    }

    public static void openURL(String url) { lastUrl = url; }

    public static void sendEmail(String to, String subject, String body, String extra) {
        lastEmail = new String[] {to, subject, body, extra};
    }

    public static boolean isAvailabelMovie() { return movieReady; }

    public static boolean playMovie() {
        if (!movieReady) return false;
        moviesStarted++;
        return true;
    }

    public static void reset() {
        userAgentOverride = null;
        lastUrl = null;
        lastEmail = null;
        movieReady = false;
        moviesStarted = 0;
        uuidCalls = 0;
    }
}
