import QtQuick
import QtWebChannel
import QtWebEngine
import Velmora.WebVideo

// The outside player's page. It reaches the client only through its bridge,
// which our own script connects to the page's player; it stores nothing,
// opens no window, asks no device, shows no dialog and stays on its address.
WebEngineView {
    id: view
    required property EmbeddedVideoPlayer host
    required property int load
    required property url address
    required property PlayerPageBridge bridge

    objectName: "playerWebView"
    Accessible.name: qsTr("Video player")
    backgroundColor: "black"
    webChannel: channel
    profile: WebEngineProfile {
        offTheRecord: true
        httpCacheType: WebEngineProfile.MemoryHttpCache
        persistentCookiesPolicy: WebEngineProfile.NoPersistentCookies
    }
    settings.javascriptCanOpenWindows: false
    settings.javascriptCanAccessClipboard: false
    settings.javascriptCanPaste: false
    settings.localContentCanAccessFileUrls: false
    settings.localContentCanAccessRemoteUrls: false
    settings.localStorageEnabled: false
    settings.pluginsEnabled: false
    settings.pdfViewerEnabled: false
    settings.screenCaptureEnabled: false
    settings.webGLEnabled: false
    settings.allowRunningInsecureContent: false
    settings.allowWindowActivationFromJavaScript: false
    settings.focusOnNavigationEnabled: false
    settings.playbackRequiresUserGesture: false
    settings.dnsPrefetchEnabled: false
    settings.autoLoadIconsForPage: false
    settings.navigateOnDropEnabled: false
    settings.hyperlinkAuditingEnabled: false
    settings.unknownUrlSchemePolicy: WebEngineSettings.DisallowUnknownUrlSchemes

    WebChannel {
        id: channel
    }

    Component.onCompleted: {
        channel.registerObject("velmoraPlayer", view.bridge)
        const transport = WebEngine.script()
        transport.name = "velmora-channel"
        transport.sourceUrl = "qrc:/qtwebchannel/qwebchannel.js"
        transport.injectionPoint = WebEngineScript.DocumentCreation
        transport.worldId = WebEngineScript.MainWorld
        const adapter = WebEngine.script()
        adapter.name = "velmora-player-bridge"
        adapter.sourceUrl = "qrc:/Velmora/WebVideo/playerBridge.js"
        adapter.injectionPoint = WebEngineScript.DocumentReady
        adapter.worldId = WebEngineScript.MainWorld
        view.userScripts.insert(transport)
        view.userScripts.insert(adapter)
        view.url = view.address
    }

    onNavigationRequested: function(request) {
        if (request.isMainFrame && request.url.toString() === view.address.toString())
            request.accept()
        else
            request.reject()
    }
    onNewWindowRequested: function(request) {}
    onFeaturePermissionRequested: function(origin, feature) { view.grantFeaturePermission(origin, feature, false) }
    onCertificateError: function(error) { error.rejectCertificate() }
    onContextMenuRequested: function(request) { request.accepted = true }
    onFileDialogRequested: function(request) { request.accepted = true; request.dialogReject() }
    onJavaScriptDialogRequested: function(request) { request.accepted = true; request.dialogReject() }
    onColorDialogRequested: function(request) { request.accepted = true; request.dialogReject() }
    onAuthenticationDialogRequested: function(request) { request.accepted = true; request.dialogReject() }
    onRegisterProtocolHandlerRequested: function(request) { request.reject() }
    onJavaScriptConsoleMessage: function(level, message, line, source) {}
    onLoadingChanged: function(info) {
        if (info.status === WebEngineView.LoadSucceededStatus)
            view.host.pageLoaded(view.load, true)
        else if (info.status === WebEngineView.LoadFailedStatus)
            view.host.pageLoaded(view.load, false)
    }

    Connections {
        target: view.host
        function onRunScript(load, script, answer) {
            if (load !== view.load)
                return
            if (answer)
                view.runJavaScript(script, function(result) { view.host.subscribed(view.load, result === true) })
            else
                view.runJavaScript(script)
        }
    }
}
