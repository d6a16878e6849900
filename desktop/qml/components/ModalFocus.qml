pragma ComponentBehavior: Bound
import QtQuick

// The keyboard side of an overlay drawn as an item (popups do this themselves): take() gives
// the focus to the overlay's first control and remembers who had it, cycle() keeps Tab among
// the overlay's controls, giveBack() returns the focus when the overlay goes, unless another
// overlay has taken it meanwhile.
//
//   ModalFocus { id: modal; overlay: root; controls: [cancelButton, okButton] }
//   and on each control: Keys.onTabPressed: modal.cycle(1); Keys.onBacktabPressed: modal.cycle(-1)
QtObject {
    id: modal
    required property Item overlay
    // The overlay's controls in Tab order; none: the overlay itself holds the focus.
    property list<Item> controls
    property Item kept

    function inside(item, container) {
        for (let i = item; i; i = i.parent) {
            if (i === (container === undefined ? overlay : container))
                return true
        }
        return false
    }
    function focusItem() {
        const window = overlay.Window.window
        return window ? window.activeFocusItem : null
    }
    function shown() {
        const items = []
        for (let i = 0; i < controls.length; ++i) {
            if (controls[i].visible && controls[i].enabled)
                items.push(controls[i])
        }
        return items
    }
    // Takes the focus onto first (by default the first control shown).
    function take(first) {
        const current = focusItem()
        if (current && !inside(current))
            kept = current
        const items = shown()
        if (first)
            first.forceActiveFocus(Qt.TabFocusReason)
        else if (items.length > 0)
            items[0].forceActiveFocus(Qt.TabFocusReason)
        else
            overlay.forceActiveFocus(Qt.PopupFocusReason)
    }
    function cycle(step) {
        const items = shown()
        if (items.length === 0)
            return
        const at = items.indexOf(focusItem())
        const next = at < 0 ? 0 : (at + step + items.length) % items.length
        items[next].forceActiveFocus(step < 0 ? Qt.BacktabFocusReason : Qt.TabFocusReason)
    }
    function giveBack() {
        const current = focusItem()
        const window = overlay.Window.window
        const here = current === null || inside(current) || (window && current === window.contentItem)
        if (here && kept && kept.visible) {
            kept.forceActiveFocus(Qt.OtherFocusReason)
        } else if (here && overlay.parent) {
            // The overlay's control lets go first: a parent that is a focus scope (a Loader)
            // would hand the focus straight back to it.
            if (current && inside(current))
                current.focus = false
            overlay.parent.forceActiveFocus(Qt.OtherFocusReason)
        } else if (kept && window && !inside(current, window.contentItem)) {
            // A popup has the focus now: the window's content gives it to kept once it closes.
            const chain = []
            for (let i = kept; i && i !== window.contentItem; i = i.parent)
                chain.unshift(i)
            for (const item of chain)
                item.focus = true
        }
        kept = null
    }
}
