package com.lumo.salon;

import com.lumo.salon.analytics.RVAnalytics;
import com.lumo.salon.moregame.ZBMoreGame;
import com.lumo.salon.share.SocialNetworkCenter;
import com.lumo.salon.switches.RemoteSwitches;
import com.lumo.salon.systemfunction.RVSystemFunction;

/**
 * Starts the application's Java side, as the activity does on the phone: the writable folder first,
 * then every wrapper, each calling its native init. The wrappers are served by {@link JavaSide}, which
 * knows none of them.
 */
public final class Launcher {
    private Launcher() {}

    /** The second advertising line starts last, so it is the one the advertising bridge keeps. */
    public static void start(String writable) {
        JavaSide.setWritablePath(writable);
        RVAnalytics.start();
        RVSystemFunction.start();
        SocialNetworkCenter.start();
        com.lumo.salon.ads.kavro.ZBAdsManager.start();
        com.lumo.salon.ads.vorn.ZBAdsManager.start();
        ZBMoreGame.start();
        RemoteSwitches.start();
    }
}
